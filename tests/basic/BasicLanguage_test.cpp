/*
 * Runs Basic scripts from source text to printed output and compares the prints with expected
 * text. Two parameterized suites share one row type: one puts "Print " before a single expression,
 * the other runs a whole program of several lines. Both require a clean compile and a run without
 * error before they look at the output, so a row that should fail cannot be put in these tables.
 * The rows are grouped by topic, and a separate test at the end covers the characters that may end
 * a line.
 */
#include "basic/ScriptRun.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// One table row. The pointers refer to string literals, so googletest may copy rows freely. The
// name also becomes part of the test's name, so within a group it must be unique and use only
// letters and digits.
struct Case {
    const char* name;
    const char* source;
    // A "|" can also come from the script itself: MidBeyond prints that one character after an
    // empty text, while in PrintNothing it separates two empty prints.
    const char* printed;  // prints joined by "|"
};

// Googletest finds this overload because it is in the namespace of Case; without it a failing row
// would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Expressions : public testing::TestWithParam<Case> {};

TEST_P(Expressions, PrintsValue) {
    const Case& c = GetParam();
    // The source must be a single expression, since it becomes the operand of one Print statement.
    const ScriptRun run = runScript(QStringLiteral("Print ") + QString::fromUtf8(c.source));
    // The message after << is evaluated only when the assertion fails, so first() is not called on
    // an empty list.
    ASSERT_TRUE(run.compileErrors.isEmpty()) << run.compileErrors.first().message.toStdString();
    ASSERT_FALSE(run.runtimeError) << run.runtimeError->message.toStdString();
    EXPECT_EQ(run.printed(), QString::fromUtf8(c.printed));
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Expressions,
    testing::Values(
        Case{"MulBeforeAdd", "1 + 2 * 3", "7"}, Case{"Parentheses", "(1 + 2) * 3", "9"},
        Case{"PowerChainFromLeft", "2 ^ 3 ^ 2", "64"}, Case{"PowerBeforeSign", "-2 ^ 2", "-4"},
        Case{"SignedExponent", "2 ^ -1", "0.5"}, Case{"SubtractFromLeft", "5 - 3 - 1", "1"},
        Case{"Divide", "10 / 4", "2.5"}, Case{"IntDivide", "7 \\ 2", "3"},
        Case{"IntDivideNegative", "-7 \\ 2", "-3"}, Case{"IntDivideGuard", "0.3 \\ 0.1", "3"},
        Case{"IntDivideAfterMul", "7 \\ 2 * 2", "1"}, Case{"ModAfterMul", "2 * 3 Mod 4", "2"},
        Case{"ModBeforeAdd", "1 + 7 Mod 4", "4"}, Case{"ModSignOfLeft", "-7 Mod 3", "-1"},
        Case{"ShortestText", "0.1 + 0.2", "0.3"}, Case{"Exponents", "1.5E3 + .5", "1500.5"},
        Case{"SmallExponent", "2.5e-3", "0.0025"}, Case{"LargeNumber", "1E20", "1E+20"},
        Case{"Third", "1 / 3", "0.333333333333333"}, Case{"NumberText", "\"5\" * 2", "10"},
        Case{"BooleanAsNumber", "True + 1", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions count from 1, and a length past the end is cut instead of being an error. InStr
// ignores case, returns 0 for no match and returns the start position for an empty needle, unless
// that start lies beyond the text. In "aaAaB" the match for "aab" begins at 3, so a search that
// skips too far after a partial match would miss it. + binds tighter than &, which makes "a" & 1 +
// 2 give a3.
INSTANTIATE_TEST_SUITE_P(
    Texts, Expressions,
    testing::Values(
        Case{"Join", "\"ab\" + \"cd\"", "abcd"}, Case{"JoinNumber", "\"x=\" + 2", "x=2"},
        Case{"AmpersandAfterPlus", "\"a\" & 1 + 2", "a3"},
        Case{"AmpersandJoinsNumbers", "1 & 2", "12"},
        Case{"DoubledQuote", "\"say \"\"hi\"\"\"", "say \"hi\""},
        Case{"Len", "Len(\"hello\")", "5"}, Case{"Left", "Left(\"hello\", 2)", "he"},
        Case{"LeftBeyond", "Left(\"hi\", 9)", "hi"}, Case{"Right", "Right(\"hello\", 3)", "llo"},
        Case{"Mid", "Mid(\"hello\", 2, 3)", "ell"}, Case{"MidToEnd", "Mid(\"hello\", 4)", "lo"},
        Case{"MidBeyond", "Mid(\"hello\", 9) + \"|\"", "|"},
        Case{"InStrIgnoresCase", "InStr(\"hello\", \"L\")", "3"},
        Case{"InStrFrom", "InStr(4, \"hello\", \"l\")", "4"},
        Case{"InStrMissing", "InStr(\"hello\", \"z\")", "0"},
        Case{"InStrAfterANearMatch", "InStr(\"aaAaB\", \"aab\")", "3"},
        Case{"InStrRepeatedStart", "InStr(\"abcabd\", \"ABD\")", "4"},
        Case{"InStrEmptyNeedle", "InStr(3, \"hello\", \"\")", "3"},
        Case{"InStrFromBeyond", "InStr(9, \"hello\", \"\")", "0"},
        Case{"InStrFoldsAccents", "InStr(\"caf\u00c9s\", \"\u00e9\")", "4"},
        Case{"Uppercase", "Uppercase(\"abc\")", "ABC"},
        Case{"Lowercase", "Lowercase(\"AbC\")", "abc"}, Case{"UCase", "UCase(\"x\")", "X"},
        Case{"Trim", "\"[\" + Trim(\"  a b  \") + \"]\"", "[a b]"},
        Case{"LTrimRTrim", "LTrim(\" a \") + RTrim(\" b \") + \"|\"", "a  b|"},
        Case{"Str", "Str(1.5) + \"x\"", "1.5x"}, Case{"StrBoolean", "Str(1 < 2)", "True"},
        Case{"Val", "Val(\" 12.5abc\")", "12.5"}, Case{"ValNone", "Val(\"abc\")", "0"},
        Case{"Chr", "Chr(65)", "A"}, Case{"Asc", "Asc(\"a\")", "97"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that reads as a number is compared as one: "10" > 9 is True, though as text "10" sorts
// before "9". XorLowest groups as True Xor (True And False), which is True; grouping from the left
// would give False. In the two SkipsRight rows, evaluating the right side would divide by zero and
// end the run with an error, so passing shows that it was skipped.
INSTANTIATE_TEST_SUITE_P(Comparisons, Expressions,
                         testing::Values(Case{"Less", "1 < 2", "True"},
                                         Case{"TextIgnoresCase", "\"abc\" = \"ABC\"", "True"},
                                         Case{"TextOrder", "\"abc\" < \"abd\"", "True"},
                                         Case{"NumberTextAsNumber", "\"10\" = 10", "True"},
                                         Case{"NumberTextOrder", "\"10\" > 9", "True"},
                                         Case{"TextAgainstNumber", "\"x\" = 1", "False"},
                                         Case{"GreaterEqual", "3 >= 3", "True"},
                                         Case{"NotEqual", "3 <> 3", "False"},
                                         Case{"AfterArithmetic", "1 + 1 = 2", "True"},
                                         Case{"And", "True And False", "False"},
                                         Case{"Or", "True Or False", "True"},
                                         Case{"NotBeforeOr", "Not True Or True", "True"},
                                         Case{"NotOfComparison", "Not 1 > 2", "True"},
                                         Case{"Xor", "True Xor True", "False"},
                                         Case{"XorLowest", "True Xor True And False", "True"},
                                         Case{"Chained", "1 < 2 And 2 < 3", "True"},
                                         Case{"AndSkipsRight", "False And 1 / 0 = 1", "False"},
                                         Case{"OrSkipsRight", "True Or 1 / 0 = 1", "True"},
                                         Case{"NumbersAreTruth", "0 Or 5", "True"}),
                         [](const auto& info) { return std::string(info.param.name); });

// RND rounds halves away from zero and allows for binary error: 1.005 is stored slightly below its
// decimal value, yet the result is 1.01. Negative decimals round to tens or hundreds, so 1250 with
// -2 becomes 1300. ATAN2 takes x first, unlike std::atan2, so ATAN2(0, 1) is half of pi. That
// value shows 14 digits because the 15th is a zero and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Mathematics, Expressions,
    testing::Values(Case{"Pi", "pi", "3.14159265358979"}, Case{"E", "e", "2.71828182845905"},
                    Case{"Ln", "LN(e)", "1"}, Case{"Log", "LOG(1000)", "3"},
                    Case{"LogB", "LOGB(8, 2)", "3"}, Case{"Exp", "EXP(0)", "1"},
                    Case{"Pow", "POW(2, 10)", "1024"}, Case{"Sqrt", "SQRT(16)", "4"},
                    Case{"Abs", "ABS(-2.5)", "2.5"}, Case{"IntTowardZero", "INT(-2.5)", "-2"},
                    Case{"IntGuard", "INT(2.9999999999999)", "3"},
                    Case{"Frac", "FRAC(-2.5)", "-0.5"},
                    Case{"RndDecimals", "RND(1.005, 2)", "1.01"},
                    Case{"RndHalfAway", "RND(-2.345, 2)", "-2.35"},
                    Case{"RndWhole", "RND(2.5)", "3"}, Case{"RndTens", "RND(1250, -2)", "1300"},
                    Case{"Sin", "SIN(pi / 2)", "1"}, Case{"Cos", "COS(0)", "1"},
                    Case{"Tan", "TAN(0)", "0"}, Case{"ASin", "ASIN(1)", "1.5707963267949"},
                    Case{"ACos", "ACOS(1)", "0"}, Case{"ATan", "ATAN(1) * 4", "3.14159265358979"},
                    Case{"ATan2TakesXThenY", "ATAN2(0, 1)", "1.5707963267949"},
                    Case{"ATan2OnXAxis", "ATAN2(1, 0)", "0"},
                    Case{"ATan2NegativeX", "ATAN2(-1, 0)", "3.14159265358979"},
                    Case{"NamesIgnoreCase", "sqrt(4) + Sqrt(9)", "5"}),
    [](const auto& info) { return std::string(info.param.name); });

class Programs : public testing::TestWithParam<Case> {};

TEST_P(Programs, Print) {
    const Case& c = GetParam();
    QString source = QString::fromUtf8(c.source);
    // Rows are written with \n but run with bare carriage returns, so this suite says nothing
    // about the other line ends; EveryLineEndCounts does that.
    source.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const ScriptRun run = runScript(source);
    // The line is shown as well, since a row here can hold many statements.
    ASSERT_TRUE(run.compileErrors.isEmpty()) << run.compileErrors.first().line << ": "
                                             << run.compileErrors.first().message.toStdString();
    ASSERT_FALSE(run.runtimeError) << run.runtimeError->message.toStdString();
    EXPECT_EQ(run.printed(), QString::fromUtf8(c.printed));
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, Programs,
    testing::Values(
        Case{"IntegerKeepsIntegralPart", "Dim i As Integer = 2.7\nPrint i", "2"},
        Case{"IntegerTowardZero", "Dim i As Integer = -2.7\nPrint i", "-2"},
        Case{"IntegerFromText", "Dim i As Integer = \"12\"\nPrint i + 1", "13"},
        Case{"BooleanFromNumber", "Dim b As Boolean = 5\nPrint b", "True"},
        Case{"BooleanFromText", "Dim b As Boolean = \"false\"\nPrint b", "False"},
        Case{"StringFromNumber", "Dim s As String = 1.5\nPrint s + s", "1.51.5"},
        Case{"StringFromBoolean", "Dim s As String = True\nPrint s", "True"},
        Case{"DoubleFromBoolean", "Dim d As Double = True\nPrint d", "1"},
        Case{"SingleRounds", "Dim f As Single = 0.1\nPrint f", "0.100000001490116"},
        Case{"EmptyVariant", "Dim v\nPrint v + 1\nPrint v & \"x\"\nPrint v = 0", "1|x|True"},
        Case{"VariantTakesText", "Dim v As Variant\nv = \"abc\"\nPrint v", "abc"},
        Case{"Defaults",
             "Dim i As Integer\nDim s As String\nDim b As Boolean\nPrint i\nPrint Len(s)\nPrint b",
             "0|0|False"},
        Case{"TypeForSeveralNames", "Dim a, b As Integer\na = 2.5\nPrint a", "2"},
        Case{"SeveralTypes", "Dim a As Integer, s As String = \"q\"\nPrint s", "q"},
        Case{"UntypedInit", "Dim x = 3\nPrint x * 2", "6"},
        Case{"ArrayElementsConvert", "Dim a(1) As Integer\na(0) = 3.9\nPrint a(0)", "3"},
        Case{"IndexIntegralPart", "Dim a(2)\na(1) = \"one\"\nPrint a(1.5)", "one"},
        Case{"IndexGuard", "Dim a(3)\na(3) = 9\nPrint a(0.3 / 0.1)", "9"}),
    [](const auto& info) { return std::string(info.param.name); });

// For tests its limit before the first pass and leaves the variable one step beyond it: after 1 To
// 2 it is 3, and 3 To 1 leaves 3 untouched. Exit For leaves only the innermost For, while Exit Do
// also leaves a For inside the Do. A Dim in a loop body resets its variable on each pass. ReDim
// keeps the elements even without Preserve. Assigning an array makes both names refer to the same
// one, so a ReDim of b changes UBound(a) too.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, Programs,
    testing::Values(
        Case{"ElseIf",
             "Dim x = 2\nIf x = 1 Then\nPrint \"one\"\nElseIf x = 2 Then\nPrint "
             "\"two\"\nElse\nPrint \"other\"\nEnd If",
             "two"},
        Case{"Else", "If False Then\nPrint 1\nElse\nPrint 2\nEnd If", "2"},
        Case{"NoBranch", "If False Then\nPrint 1\nEnd If\nPrint 3", "3"},
        Case{"SingleLineThen", "If 1 < 2 Then Print \"yes\" Else Print \"no\"", "yes"},
        Case{"SingleLineElse", "If 1 > 2 Then Print \"yes\" Else Print \"no\"", "no"},
        Case{"SingleLineAssign", "Dim x\nIf True Then x = 4\nPrint x", "4"},
        Case{"SelectValueList",
             "Select Case 3\nCase 1, 3\nPrint \"odd\"\nCase 2\nPrint \"two\"\nEnd Select", "odd"},
        Case{"SelectRangeAndIs",
             "Dim i\nFor i = 1 To 4\nSelect Case i\nCase 1 To 2\nPrint \"low\"\nCase Is >= "
             "4\nPrint \"high\"\nCase Else\nPrint \"mid\"\nEnd Select\nNext",
             "low|low|mid|high"},
        Case{"SelectText",
             "Select Case \"B\"\nCase \"a\"\nPrint 1\nCase \"b\"\nPrint 2\nEnd Select", "2"},
        Case{"SelectNoMatch", "Select Case 9\nCase 1\nPrint 1\nEnd Select\nPrint 0", "0"},
        Case{"For", "Dim i\nFor i = 1 To 3\nPrint i\nNext", "1|2|3"},
        Case{"ForStep", "Dim i\nFor i = 5 To 1 Step -2\nPrint i\nNext i", "5|3|1"},
        Case{"ForFraction", "Dim x\nFor x = 0 To 1 Step 0.5\nPrint x\nNext", "0|0.5|1"},
        Case{"ForDeclares", "For k As Integer = 1 To 2\nPrint k\nNext k", "1|2"},
        Case{"ForNoPass", "Dim i\nFor i = 3 To 1\nPrint i\nNext\nPrint i", "3"},
        Case{"ForVariableAfter", "Dim i\nFor i = 1 To 2\nNext\nPrint i", "3"},
        Case{"ExitFor", "Dim i\nFor i = 1 To 9\nIf i = 3 Then Exit For\nPrint i\nNext", "1|2"},
        Case{"ExitInnerFor",
             "Dim i, j\nFor i = 1 To 2\nFor j = 1 To 9\nIf j = 2 Then Exit For\nPrint i & "
             "j\nNext\nNext",
             "11|21"},
        Case{"DoWhile", "Dim n = 0\nDo While n < 3\nn = n + 1\nLoop\nPrint n", "3"},
        Case{"DoUntilAfter", "Dim n = 5\nDo\nn = n + 1\nLoop Until n > 0\nPrint n", "6"},
        Case{"DoLoopWhile", "Dim n = 0\nDo\nn = n + 2\nLoop While n < 5\nPrint n", "6"},
        Case{"DoUntilBefore", "Dim n = 0\nDo Until n >= 2\nn = n + 1\nLoop\nPrint n", "2"},
        Case{"ExitDo", "Dim n = 0\nDo\nn = n + 1\nIf n = 4 Then Exit Do\nLoop\nPrint n", "4"},
        Case{"ExitDoLeavesFor",
             "Dim n = 0\nDim i\nDo\nFor i = 1 To 5\nn = n + 1\nIf i = 2 Then Exit "
             "Do\nNext\nLoop\nPrint n",
             "2"},
        Case{"WhileWend", "Dim n = 1\nWhile n < 100\nn = n * 3\nWend\nPrint n", "243"},
        Case{"EndWhile", "Dim n = 1\nWhile n < 3\nn = n + 1\nEnd While\nPrint n", "3"},
        Case{"ExitWhile",
             "Dim n = 0\nWhile True\nn = n + 1\nIf n = 2 Then Exit While\nWend\nPrint n", "2"},
        Case{"DimRunsEachPass", "Dim i\nFor i = 1 To 2\nDim t As Integer\nt = t + 1\nPrint t\nNext",
             "1|1"},
        Case{"SiblingBlocksReuseName",
             "If True Then\nDim t = 1\nPrint t\nEnd If\nIf True Then\nDim t = 2\nPrint t\nEnd If",
             "1|2"},
        Case{"ReDimKeepsElements", "Dim a(1)\na(0) = 5\nReDim a(3)\nPrint UBound(a)\nPrint a(0)",
             "3|5"},
        Case{"ReDimPreserve",
             "Dim a(1) As String\na(1) = \"k\"\nReDim Preserve a(2)\nPrint a(1) + a(2) + \"|\"",
             "k|"},
        Case{"EmptyArray", "Dim a(-1)\nPrint UBound(a)", "-1"},
        Case{"ArraysShareByReference",
             "Dim a(2)\nDim b(-1)\nb = a\nb(1) = 7\nPrint a(1)\nReDim b(5)\nPrint UBound(a)",
             "7|5"},
        Case{"Comments", "Print 1 // c\nPrint 2 ' c\nREM whole line\nPrint 3 REM c\n// Print 4",
             "1|2|3"},
        Case{"KeywordsIgnoreCase", "dIm X aS iNtEgEr\nx = 2\nPRINT X", "2"},
        Case{"PrintNothing", "Print\nPrint \"\"", "|"},
        Case{"BuiltinNameShadowed", "Dim len As Integer = 4\nPrint len", "4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BasicLines, EveryLineEndCounts) {
    const ScriptRun run =
        runScript(QStringLiteral("Print 1\rPrint 2\r\nPrint 3\nPrint 4\r\rPrint y"));
    ASSERT_EQ(run.compileErrors.size(), 1);
    EXPECT_EQ(run.compileErrors[0].line, 6);
    // The same separators without the undeclared name, to show that they also divide statements
    // when the program runs.
    const ScriptRun ok = runScript(QStringLiteral("Print 1\rPrint 2\r\nPrint 3\nPrint 4"));
    EXPECT_EQ(ok.printed(), QStringLiteral("1|2|3|4"));
}

}  // namespace
