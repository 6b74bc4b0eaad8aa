/*
 * Runs small scripts through runScript and checks how their errors are reported. Two tables of
 * ErrorCase rows feed two parameterized tests: one for scripts refused at compile time, before a
 * line runs, the other for scripts that compile and then stop while running. Both tests append a
 * Print to the row's source, and its missing output shows that the script did not get that far.
 * The separate tests cover what one row cannot: several errors in one script, the cap on their
 * number, and output made before a failure.
 */
#include "basic/ScriptRun.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

QString lines(const char* source) {
    QString s = QString::fromUtf8(source);
    s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return s;
}

// One row of either table. It holds plain pointers and owns no text, so whatever name, source and
// fragment point to must live until the tests have run.
struct ErrorCase {
    const char* name;
    const char* source;
    int line;
    int number;
    // Compared without regard to case, so a row need not follow the message's capitals, and the
    // rest of the wording may change without breaking the test.
    const char* fragment;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class CompileErrors : public testing::TestWithParam<ErrorCase> {};

// Only the first error is compared with the row, so a source may lead to further errors without
// failing here; the exact count is checked in the CompileErrorList tests.
TEST_P(CompileErrors, ReportedWithLineAndNumberWithoutRunning) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = runScript(lines(c.source) + QStringLiteral("\rPrint \"ran\""));
    // Has to be an ASSERT: it leaves the test before first() is called on an empty list.
    ASSERT_FALSE(run.compileErrors.isEmpty());
    const BasicError& first = run.compileErrors.first();
    EXPECT_EQ(first.line, c.line);
    EXPECT_EQ(first.number, c.number);
    EXPECT_TRUE(first.message.contains(QString::fromUtf8(c.fragment), Qt::CaseInsensitive))
        << first.message.toStdString();
    // Valid lines ahead of the wrong one must not run either: StrayEndIf starts with a good "Print
    // 1", and still nothing may be printed.
    EXPECT_TRUE(run.prints.isEmpty());
    EXPECT_FALSE(run.completed);
    EXPECT_FALSE(run.runtimeError);
}

// The name becomes the end of the test's name, so it must be unique within this table and made of
// letters and digits. Some rows fix rules of the language: "Dim x" then "Dim X" is a
// redeclaration, so names ignore case; OutOfScope expects t to be gone after End If;
// RedeclaredInner shows that a block may not hide an outer name. An unclosed block is expected at
// the line that opens it.
INSTANTIATE_TEST_SUITE_P(
    Table, CompileErrors,
    testing::Values(
        ErrorCase{"Undeclared", "Dim x\nPrint y", 2, BasicError::Undeclared, "'y'"},
        ErrorCase{"UsedBeforeDim", "x = 1\nDim x", 1, BasicError::Undeclared, "'x'"},
        ErrorCase{"OutOfScope", "If True Then\nDim t\nEnd If\nPrint t", 4, BasicError::Undeclared,
                  "'t'"},
        ErrorCase{"Redeclared", "Dim x\nDim X", 2, BasicError::Redeclared, "'X'"},
        ErrorCase{"RedeclaredInner", "Dim x\nIf True Then\nDim x\nEnd If", 3,
                  BasicError::Redeclared, "'x'"},
        ErrorCase{"MissingOperand", "Print 1 +", 1, BasicError::Syntax, "expected a value"},
        ErrorCase{"MissingThen", "If 1\nEnd If", 1, BasicError::Syntax, "Then"},
        ErrorCase{"MissingParen", "Print (1 + 2", 1, BasicError::Syntax, ")"},
        ErrorCase{"TrailingWords", "Print 1 2", 1, BasicError::Syntax, "end of the line"},
        ErrorCase{"UnknownType", "Dim x As Foo", 1, BasicError::Syntax, "Foo"},
        ErrorCase{"TwoDimensions", "Dim a(1, 2)", 1, BasicError::Syntax, "one dimension"},
        ErrorCase{"ArrayInitialised", "Dim a(1) = 2", 1, BasicError::Syntax, "initial"},
        ErrorCase{"ExitWithoutKind", "Exit", 1, BasicError::Syntax, "Exit"},
        ErrorCase{"IfNotClosed", "Dim x\nIf x Then\nPrint 1", 2, BasicError::Unclosed,
                  "If without End If"},
        ErrorCase{"ForNotClosed", "Dim i\nFor i = 1 To 2", 2, BasicError::Unclosed,
                  "For without Next"},
        ErrorCase{"DoNotClosed", "Do", 1, BasicError::Unclosed, "Do without Loop"},
        ErrorCase{"WhileNotClosed", "While True", 1, BasicError::Unclosed, "While without Wend"},
        ErrorCase{"SelectNotClosed", "Select Case 1\nCase 1\nPrint 1", 1, BasicError::Unclosed,
                  "End Select"},
        ErrorCase{"StrayEndIf", "Print 1\nEnd If", 2, BasicError::Unopened, "End If without If"},
        ErrorCase{"StrayNext", "Next", 1, BasicError::Unopened, "Next without For"},
        ErrorCase{"StrayLoop", "Loop", 1, BasicError::Unopened, "Loop without Do"},
        ErrorCase{"StrayCase", "Case 1", 1, BasicError::Unopened, "Case without Select"},
        ErrorCase{"StatementBeforeCase", "Select Case 1\nPrint 1\nCase 1\nEnd Select", 2,
                  BasicError::Syntax, "first Case"},
        ErrorCase{"NextOtherName", "Dim i, j\nFor i = 1 To 2\nNext j", 3, BasicError::Syntax,
                  "does not match"},
        ErrorCase{"ExitForOutside", "Exit For", 1, BasicError::ExitOutsideLoop, "Exit For"},
        ErrorCase{"ExitDoInWhile", "While True\nExit Do\nWend", 2, BasicError::ExitOutsideLoop,
                  "Exit Do"},
        ErrorCase{"TooManyArguments", "Print SQRT(1, 2)", 1, BasicError::ArgumentCount, "SQRT"},
        ErrorCase{"TooFewArguments", "Print Mid(\"a\")", 1, BasicError::ArgumentCount, "2 to 3"},
        ErrorCase{"FunctionWithoutArguments", "Print SQRT", 1, BasicError::ArgumentCount, "SQRT"},
        ErrorCase{"ArrayAsValue", "Dim a(2)\nPrint a + 1", 2, BasicError::NotAScalar, "'a'"},
        ErrorCase{"ScalarIndexed", "Dim x\nPrint x(1)", 2, BasicError::NotAnArray, "'x'"},
        ErrorCase{"ScalarReDim", "Dim x\nReDim x(3)", 2, BasicError::NotAnArray, "'x'"},
        ErrorCase{"ArrayTwoIndexes", "Dim a(2)\nPrint a(1, 2)", 2, BasicError::ArgumentCount,
                  "one index"},
        ErrorCase{"ArrayTypesDiffer", "Dim a(2) As Integer\nDim b(2) As String\na = b", 3,
                  BasicError::TypeMismatch, "String"},
        ErrorCase{"ScalarToArray", "Dim a(2)\na = 5", 2, BasicError::TypeMismatch, "'a'"},
        ErrorCase{"ArrayToScalar", "Dim a(2)\nDim x\nx = a", 3, BasicError::NotAScalar, "'a'"},
        ErrorCase{"UBoundOfScalar", "Dim x\nPrint UBound(x)", 2, BasicError::TypeMismatch,
                  "UBound"},
        ErrorCase{"ForOverText", "Dim s As String\nFor s = 1 To 2\nNext", 2,
                  BasicError::TypeMismatch, "numeric"},
        ErrorCase{"AssignFunction", "SQRT = 1", 1, BasicError::NotAssignable, "SQRT"},
        ErrorCase{"NumberOutOfRange", "Print 1e999", 1, BasicError::BadNumber, "1e999"},
        ErrorCase{"OpenString", "Dim s\ns = \"abc", 2, BasicError::BadString, "quote"},
        ErrorCase{"StrayCharacter", "Print 1 # 2", 1, BasicError::BadCharacter, "#"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompileErrorList, EveryErrorIsReportedInLineOrder) {
    const ScriptRun run =
        runScript(lines("Print a\nPrint 1\nPrint (\nDim ok = 2\nNext\nPrint ok\nPrint ok b"));
    // Stops the test on a wrong count, as the indexes below need four entries.
    ASSERT_EQ(run.compileErrors.size(), 4);
    EXPECT_EQ(run.compileErrors[0].line, 1);
    EXPECT_EQ(run.compileErrors[1].line, 3);
    EXPECT_EQ(run.compileErrors[2].line, 5);
    EXPECT_EQ(run.compileErrors[3].line, 7);
}

TEST(CompileErrorList, BrokenBlockHeaderStillClosesItsBlock) {
    // The If line is wrong, but its End If must not be reported as well.
    const ScriptRun run = runScript(lines("If 1 +\nPrint 1\nEnd If\nDo While\nLoop"));
    ASSERT_EQ(run.compileErrors.size(), 2);
    EXPECT_EQ(run.compileErrors[0].line, 1);
    EXPECT_EQ(run.compileErrors[1].line, 4);
}

// The 500 wrong lines must outnumber kMaxErrors, or the cap would not be what ends the list. Raise
// the loop count if the limit ever grows past it.
TEST(CompileErrorList, StopsAfterAFixedNumber) {
    QString source;
    for (int i = 0; i < 500; ++i)
        source += QStringLiteral("Print )\r");
    const ScriptRun run = runScript(source);
    EXPECT_EQ(run.compileErrors.size(), BasicLimits::kMaxErrors);
}

// A fixture of its own, though it takes the same parameter type: GoogleTest binds a table to a
// fixture by name, which keeps these rows out of the compile-time test.
class RuntimeErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RuntimeErrors, EndTheRunWithLineAndMessage) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = runScript(lines(c.source) + QStringLiteral("\rPrint \"after\""));
    // The streamed message is evaluated only when the assertion fails, so first() is not called on
    // an empty list.
    ASSERT_TRUE(run.compileErrors.isEmpty()) << run.compileErrors.first().message.toStdString();
    ASSERT_TRUE(run.runtimeError);
    EXPECT_EQ(run.runtimeError->line, c.line);
    EXPECT_EQ(run.runtimeError->number, c.number);
    EXPECT_TRUE(
        run.runtimeError->message.contains(QString::fromUtf8(c.fragment), Qt::CaseInsensitive))
        << run.runtimeError->message.toStdString();
    // Looks for the added line's text instead of asking for no output, since a script may print
    // before it fails: InLoopBody prints for i = 1, then divides by zero at i = 2.
    EXPECT_FALSE(run.prints.contains(QStringLiteral("after")));
    EXPECT_FALSE(run.completed);
}

// A number text of 400 digits, no exponent: beyond any Double, as 1E400 is.
const std::string kHugeNumberText = "Print \"" + std::string(400, '9') + "\" * 1";

INSTANTIATE_TEST_SUITE_P(
    Table, RuntimeErrors,
    testing::Values(
        ErrorCase{"DivideByZero", "Print 1 / 0", 1, BasicError::DivisionByZero, "Division by zero"},
        ErrorCase{"IntDivideByZero", "Print 1 \\ 0", 1, BasicError::DivisionByZero, "zero"},
        ErrorCase{"ModByZero", "Dim x\nPrint 1 Mod x", 2, BasicError::DivisionByZero, "zero"},
        ErrorCase{"IndexAbove", "Dim a(2)\nPrint a(3)", 2, BasicError::OutOfBounds, "a(3)"},
        ErrorCase{"IndexBelow", "Dim a(2)\na(-1) = 1", 2, BasicError::OutOfBounds, "a(-1)"},
        ErrorCase{"IndexOfEmpty", "Dim a(-1)\nPrint a(0)", 2, BasicError::OutOfBounds,
                  "upper bound -1"},
        ErrorCase{"TextInArithmetic", "Print \"abc\" * 2", 1, BasicError::RunTypeMismatch,
                  "\"abc\""},
        ErrorCase{"TextAsCondition", "If \"abc\" Then Print 1", 1, BasicError::RunTypeMismatch,
                  "True or False"},
        ErrorCase{"TextIntoInteger", "Dim i As Integer\ni = \"x\"", 2, BasicError::RunTypeMismatch,
                  "Integer"},
        ErrorCase{"EmptyTextIsNoNumber", "Print \"\" - 1", 1, BasicError::RunTypeMismatch,
                  "not a number"},
        ErrorCase{"IntegerOverflow", "Dim i As Integer = 3E9", 1, BasicError::Overflow, "Integer"},
        ErrorCase{"SingleOverflow", "Dim f As Single = 1E300", 1, BasicError::Overflow, "Single"},
        ErrorCase{"ExpOverflow", "Print EXP(1000)", 1, BasicError::Overflow, "EXP"},
        ErrorCase{"PowerOverflow", "Print 10 ^ 400", 1, BasicError::Overflow, "^"},
        ErrorCase{"ProductOverflow", "Print 1E300 * 1E300", 1, BasicError::Overflow, "*"},
        ErrorCase{"HugeNumberText", kHugeNumberText.c_str(), 1, BasicError::Overflow, "Overflow"},
        ErrorCase{"RootOfNegative", "Print SQRT(-1)", 1, BasicError::InvalidArgument, "SQRT"},
        ErrorCase{"LogOfZero", "Print LN(0)", 1, BasicError::InvalidArgument, "LN"},
        ErrorCase{"LogBaseOne", "Print LOGB(2, 1)", 1, BasicError::InvalidArgument, "LOGB"},
        ErrorCase{"ASinBeyondOne", "Print ASIN(2)", 1, BasicError::InvalidArgument, "ASIN"},
        ErrorCase{"FractionalPowerOfNegative", "Print (-8) ^ (1 / 3)", 1,
                  BasicError::InvalidArgument, "^"},
        ErrorCase{"LeftNegative", "Print Left(\"a\", -1)", 1, BasicError::InvalidArgument, "LEFT"},
        ErrorCase{"MidFromZero", "Print Mid(\"a\", 0)", 1, BasicError::InvalidArgument, "MID"},
        ErrorCase{"ChrNegative", "Print Chr(-1)", 1, BasicError::InvalidArgument, "CHR"},
        ErrorCase{"AscOfEmpty", "Print Asc(\"\")", 1, BasicError::InvalidArgument, "ASC"},
        ErrorCase{"MathOfText", "Print SIN(\"x\")", 1, BasicError::RunTypeMismatch, "SIN"},
        ErrorCase{"ArrayTooLarge", "Dim a(100000)", 1, BasicError::ArrayTooLarge, "100000"},
        ErrorCase{"ReDimTooLarge", "Dim a(1)\nReDim a(200000)", 2, BasicError::ArrayTooLarge,
                  "100000"},
        ErrorCase{"NegativeBound", "Dim a(-2)", 1, BasicError::InvalidArgument, "-2"},
        ErrorCase{"TextTooLong", "Dim s As String = \"x\"\nDo\ns = s + s\nLoop", 3,
                  BasicError::StringTooLong, "65536"},
        ErrorCase{"EndlessLoop", "Do\nLoop", 1, BasicError::TooManySteps,
                  "Script stopped: too many steps"},
        ErrorCase{"EndlessFor", "Dim i\nFor i = 1 To 2 Step 0\nNext", 2, BasicError::TooManySteps,
                  "too many"},
        ErrorCase{"InLoopBody", "Dim i\nFor i = 1 To 3\nPrint 1 / (2 - i)\nNext", 3,
                  BasicError::DivisionByZero, "zero"},
        ErrorCase{"InLoopCondition", "Dim n\nDo\nn = n + 1\nLoop Until \"x\"", 4,
                  BasicError::RunTypeMismatch, "\"x\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuntimeErrorEffects, PrintsBeforeTheErrorStay) {
    const ScriptRun run = runScript(lines("Print 1\nPrint 2 / 0\nPrint 3"));
    EXPECT_EQ(run.printed(), QStringLiteral("1"));
    ASSERT_TRUE(run.runtimeError);
    EXPECT_EQ(run.runtimeError->line, 2);
}

}  // namespace
