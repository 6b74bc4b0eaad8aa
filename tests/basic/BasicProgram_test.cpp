/*
 * Uses BasicProgram the way a host does: it defines named properties in the program's context,
 * runs scripts that read and change them, and inspects the context and the reported errors
 * afterwards. Most tests share a fixture whose run() helper puts a new source into the same
 * program, so values in the context carry over from one run to the next within a test. Further
 * tests cover the event handlers, the step and time budgets, and checking a source without running
 * it. The last part feeds the compiler extremely deep or long sources, which it must refuse, and
 * one large source that it must accept.
 */
#include "basic/BasicProgram.h"
#include "basic/ScriptRun.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A program with the kind of context a host gives it: arrays of values and of
// Booleans and a text.
class BasicHost : public testing::Test {
  protected:
    // Each name is defined with its type before a value is stored, since a store is converted to
    // the defined type.
    void SetUp() override {
        program.context().defineArray(QStringLiteral("SS"), BasicType::Variant);
        program.context().defineArray(QStringLiteral("FF"), BasicType::Boolean);
        program.context().defineScalar(QStringLiteral("AA"), BasicType::String);
        program.context().setArray(u"SS",
                                   {BasicValue::number(1), BasicValue::string(QStringLiteral("t")),
                                    BasicValue::number(3)});
        program.context().setArray(u"FF", {BasicValue::boolean(false), BasicValue::boolean(true)});
        program.context().setScalar(u"AA", BasicValue::string(QStringLiteral("abc")));
        // Far below the default of 5,000,000, so an endless script ends quickly.
        // EveryReadOfALongTextIsCharged depends on this exact figure for its limits on passes.
        program.setStepLimit(100000);
    }

    // Runs the source in the fixture's own program. Tests write \n between lines, which becomes a
    // carriage return here.
    ScriptRun run(const char* source) {
        QString s = QString::fromUtf8(source);
        s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return runScript(program, s);
    }

    // Asks the context again at each call, so a test sees SS as the last script left it, also
    // after an assignment or ReDim.
    const std::vector<BasicValue>& ss() { return program.context().array(u"SS"); }

    BasicProgram program;
};

// The script mixes upper and lower case on purpose: ss(1) + aa joins "t" and "abc" from SS and AA.
TEST_F(BasicHost, ScriptReadsAndWritesPropertiesByName) {
    const ScriptRun r = run("Print ss(1) + aa\nSS(0) = SS(0) + 1\nff(0) = 7\nAA = AA & \"!\"");
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.printed(), QStringLiteral("tabc"));
    EXPECT_EQ(ss()[0], BasicValue::number(2));
    EXPECT_EQ(program.context().array(u"FF")[0], BasicValue::boolean(true));  // converted on store
    EXPECT_EQ(program.context().scalar(u"AA"), BasicValue::string(QStringLiteral("abc!")));
}

// After S = SS both names stand for one array, and the five elements that S was declared with no
// longer matter. ReDim S(9) therefore gives SS the indexes 0 to 9, ten elements; the old ones stay
// and the added ones are Empty.
TEST_F(BasicHost, WholeArrayAssignmentSharesThePropertysArray) {
    // The header of a script line binds its names this way.
    const ScriptRun r = run("Dim S(4) As Variant\nS = SS\nS(1) = 5\nReDim S(9)\nPrint UBound(SS)");
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.printed(), QStringLiteral("9"));
    ASSERT_EQ(ss().size(), 10u);
    EXPECT_EQ(ss()[1], BasicValue::number(5));
    EXPECT_EQ(ss()[2], BasicValue::number(3));
    EXPECT_TRUE(ss()[9].isEmpty());
}

// The opposite direction: SS takes over the script's array with its size, so it goes from three
// elements to the two of Dim a(1).
TEST_F(BasicHost, PropertyTakesAnArrayAssignedToIt) {
    const ScriptRun r = run("Dim a(1)\na(0) = \"new\"\nSS = a");
    ASSERT_TRUE(r.completed);
    ASSERT_EQ(ss().size(), 2u);
    EXPECT_EQ(ss()[0], BasicValue::string(QStringLiteral("new")));
}

TEST_F(BasicHost, ElementChangesBeforeARunTimeErrorRemain) {
    const ScriptRun r = run(
        "Dim S(-1)\nDim A As String\nS = SS\nA = AA\nS(0) = 42\nA = \"lost\"\nPrint 1 / 0\nAA = A");
    ASSERT_TRUE(r.runtimeError);
    EXPECT_EQ(r.runtimeError->line, 7);
    EXPECT_EQ(ss()[0], BasicValue::number(42));
    EXPECT_EQ(program.context().scalar(u"AA"), BasicValue::string(QStringLiteral("abc")));
}

// Single elements are converted when stored, but a whole array is shared and not converted, so the
// element types must agree. The compiler detects this before anything runs.
TEST_F(BasicHost, PropertyOfAnotherElementTypeIsACompileError) {
    const ScriptRun r = run("Dim S(-1) As Variant\nS = FF");
    ASSERT_EQ(r.compileErrors.size(), 1);
    EXPECT_EQ(r.compileErrors[0].number, BasicError::TypeMismatch);
}

TEST_F(BasicHost, PropertyNamesCannotBeDeclaredAgain) {
    const ScriptRun r = run("Dim SS(4)");
    ASSERT_EQ(r.compileErrors.size(), 1);
    EXPECT_EQ(r.compileErrors[0].number, BasicError::Redeclared);
}

// Stores by the host follow the script's conversion rules but raise no error: "TRUE" becomes True
// whatever its case, and an unreadable "maybe" becomes False. An array that is too long is cut to
// the maximum, and an unknown name reads as an empty array.
TEST_F(BasicHost, HostStoresAreConvertedAndCapped) {
    program.context().defineScalar(QStringLiteral("B"), BasicType::Boolean);
    program.context().setScalar(u"B", BasicValue::string(QStringLiteral("TRUE")));
    EXPECT_EQ(program.context().scalar(u"B"), BasicValue::boolean(true));
    program.context().setScalar(u"B", BasicValue::string(QStringLiteral("maybe")));
    EXPECT_EQ(program.context().scalar(u"B"), BasicValue::boolean(false));
    program.context().setArray(
        u"SS",
        std::vector<BasicValue>(size_t(BasicLimits::kMaxArrayElements) + 5, BasicValue::number(1)));
    EXPECT_EQ(ss().size(), size_t(BasicLimits::kMaxArrayElements));
    EXPECT_TRUE(program.context().array(u"nothing").empty());
}

// The context accepts infinity and NaN; the error comes when a script uses them as a number, here
// in a sum, as the decimals of RND and in a store to an Integer.
TEST_F(BasicHost, NumbersThatAreNotFiniteFromTheHostAreRefused) {
    program.context().setArray(u"SS", {BasicValue::number(std::numeric_limits<double>::infinity()),
                                       BasicValue::number(std::nan(""))});
    for (const char* source :
         {"Print SS(0) + 1", "Print RND(1, SS(1))", "Dim i As Integer = SS(1)"}) {
        const ScriptRun r = run(source);
        ASSERT_TRUE(r.runtimeError) << source;
        EXPECT_EQ(r.runtimeError->number, BasicError::Overflow) << source;
    }
}

TEST_F(BasicHost, PrecompileReportsEveryErrorOnceAndRunDoesNothing) {
    program.setSource(QStringLiteral("Print x\rPrint 1\rPrint y"));
    QList<BasicError> reported;
    QStringList printed;
    program.onCompilerError = [&](const BasicError& e) { reported.append(e); };
    program.onPrint = [&](const QString& t) { printed.append(t); };
    EXPECT_FALSE(program.Precompile());
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0].line, 1);
    EXPECT_EQ(reported[1].line, 3);
    EXPECT_EQ(program.compileErrors(), reported);
    EXPECT_FALSE(program.Run());
    EXPECT_EQ(reported.size(), 2);
    EXPECT_TRUE(printed.isEmpty());
}

// n starts at 0 in each run, so every run prints 1. Reset keeps the source, since the Run after it
// needs no new setSource.
TEST_F(BasicHost, RunCompilesOnDemandAndStartsFreshEachTime) {
    program.setSource(QStringLiteral("Dim n As Integer\rn = n + 1\rPrint n"));
    QStringList printed;
    program.onPrint = [&](const QString& t) { printed.append(t); };
    EXPECT_TRUE(program.Run());
    EXPECT_TRUE(program.Run());
    program.Reset();
    EXPECT_TRUE(program.Run());
    EXPECT_EQ(printed, QStringList({"1", "1", "1"}));
}

// Q is unknown at first, so compiling fails. Defining it is enough to make the next Run compile
// again, without another setSource.
TEST_F(BasicHost, RedefinedPropertiesAreSeenByTheNextRun) {
    program.setSource(QStringLiteral("Print Q"));
    QList<BasicError> reported;
    program.onCompilerError = [&](const BasicError& e) { reported.append(e); };
    EXPECT_FALSE(program.Run());
    EXPECT_EQ(reported.size(), 1);
    program.context().defineScalar(QStringLiteral("Q"), BasicType::Integer);
    EXPECT_TRUE(program.Run());
}

TEST_F(BasicHost, HandlersMayResetOrReenterSafely) {
    program.setSource(QStringLiteral("Print 1\rPrint 1 / 0"));
    int runtimeErrors = 0;
    bool nestedRun = true;
    program.onPrint = [&](const QString&) {
        nestedRun = program.Run();  // refused: the program is running
        program.setSource(QStringLiteral("Print 2"));
    };
    program.onRuntimeError = [&](const BasicError& e) {
        ++runtimeErrors;
        EXPECT_EQ(e.line, 2);
        program.Reset();
    };
    EXPECT_FALSE(program.Run());
    EXPECT_FALSE(nestedRun);
    EXPECT_EQ(runtimeErrors, 1);
}

// The inner loop waits for i > 50 while i stays 1, so only the budget can end it. The count may
// finish a little above the limit, here by fewer than 100 steps.
TEST_F(BasicHost, StepBudgetEndsEveryEndlessRun) {
    EXPECT_EQ(BasicProgram().stepLimit(), 5000000);
    program.setStepLimit(1000);
    const ScriptRun r = run("Dim i\nFor i = 1 To 100\nDo\nLoop Until i > 50\nNext");
    ASSERT_TRUE(r.runtimeError);
    EXPECT_EQ(r.runtimeError->number, BasicError::TooManySteps);
    EXPECT_EQ(r.runtimeError->message, QStringLiteral("Script stopped: too many steps"));
    EXPECT_GT(program.stepsUsed(), 1000);
    EXPECT_LT(program.stepsUsed(), 1100);
}

TEST_F(BasicHost, LongTextsCostStepsInProportion) {
    // Doubling a text to 64K characters in a loop would be cheap in statements
    // but not in work; the budget sees the work.
    program.setStepLimit(30000);
    const ScriptRun r =
        run("Dim s As String = \"x\"\nDim i\nFor i = 1 To 16\ns = s + s\nNext\nFor i = 1 To 100\ns "
            "= s & \"\"\nNext");
    ASSERT_TRUE(r.runtimeError);
    EXPECT_EQ(r.runtimeError->number, BasicError::TooManySteps);
    EXPECT_EQ(r.runtimeError->line, 7);
}

// Reading a long text is work in proportion to its length, whatever is made
// of it: each of these statements reads a text of 64K characters (zeros, or
// blanks) in an endless loop, and the budget must see thousands of steps per
// pass, not a handful. Taking one character of it stays cheap.
TEST_F(BasicHost, EveryReadOfALongTextIsCharged) {
    struct Case {
        const char* statement;
        // True when the cost must not grow with the length of the text.
        bool cheap;
    };
    // z is a long row of zeros that reads as the number 0, and b is equally long but blank. The
    // rows cover arithmetic, conditions, arguments that expect a number, and stores into typed
    // variables. The long InStr row searches for a "1" followed by zeros, which z never contains.
    const Case cases[] = {
        {"i = z * 1", false},
        {"i = Int(z)", false},
        {"i = Sqrt(z)", false},
        {"i = Abs(z) + Exp(z)", false},
        {"If z Then i = 1", false},
        {"If z = 1 Then i = 1", false},
        {"If b < z Then i = 1", false},
        {"i = Not z", false},
        {"t = Trim(b)", false},
        {"t = LTrim(b)", false},
        {"t = RTrim(b)", false},
        {"t = UCase(z)", false},
        {"t = Left(b, z)", false},
        {"t = Mid(b, 1, z)", false},
        {"t = Chr(z)", false},
        {"i = InStr(b, z)", false},
        {"i = Val(z)", false},
        {"k = z", false},
        {"f = z", false},
        {"Select Case z\nCase 1\ni = 1\nEnd Select", false},
        {"i = InStr(z, \"1\" & Left(z, 32767))", false},
        {"t = Mid(b, 5, 1)", true},
        {"i = Len(b)", true},
    };
    // N lives in the context and not in the script, so its count can still be read after the run
    // has ended in an error.
    program.context().defineScalar(QStringLiteral("N"), BasicType::Double);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // The context outlasts each run, so the count of the previous row must be cleared.
        program.context().setScalar(u"N", BasicValue::number(0));
        const ScriptRun r = run((std::string("Dim z As String = \"0\"\nDim b As String = \" \"\n"
                                             "Dim i\nDim t\nDim k As Integer\nDim f As Boolean\n"
                                             "For i = 1 To 16\nz = z & z\nb = b & b\nNext\n"
                                             "Do\nN = N + 1\n") +
                                 c.statement + "\nLoop")
                                    .c_str());
        ASSERT_TRUE(r.runtimeError);
        EXPECT_EQ(r.runtimeError->message, QStringLiteral("Script stopped: too many steps"));
        // 100,000 steps, of which the loop that made the texts took 16,000; a
        // read of 64K characters is 8,192.
        const double passes = program.context().scalar(u"N").asNumber();
        // N is raised before the statement, so the pass that runs out is counted too: about 84,000
        // remaining steps / 8,192 = 10.25, which makes 11 the highest count for a costly
        // statement.
        if (c.cheap)
            EXPECT_GT(passes, 1000);
        else
            EXPECT_LE(passes, 11);
    }
}

// A host's time limit stops a run that outlasts it, with the same error as an
// endless one; the clock is read only every few thousand steps.
TEST_F(BasicHost, ATimeLimitStopsALongRun) {
    qint64 now = 0;
    int readings = 0;
    // Raises the fixture's low step limit so that the clock, and not the step budget, ends this
    // run.
    program.setStepLimit(BasicLimits::kDefaultStepLimit);
    program.setTimeLimit(1000, [&] {
        ++readings;
        return now += 30;  // each reading finds 30 ms gone
    });
    const ScriptRun r = run("Dim n\nDo\nn = n + 1\nLoop");
    ASSERT_TRUE(r.runtimeError);
    EXPECT_EQ(r.runtimeError->number, BasicError::TooManySteps);
    EXPECT_EQ(r.runtimeError->message, QStringLiteral("Script stopped: ran longer than 1000 ms"));
    // The first reading sets the start. After 33 more, 990 ms have passed, which is still allowed;
    // the 34th finds 1,020 ms and stops the run.
    EXPECT_EQ(readings, 1 + 34);  // the start, then a reading per kStepsPerClockCheck steps
    EXPECT_LT(program.stepsUsed(), 35 * BasicLimits::kStepsPerClockCheck);

    // A run that ends in time is not stopped.
    readings = 0;
    // The fake clock already stands above 1,000 ms here, so this passes only if time is measured
    // from the start of each run. The loop is short enough to end before the first check.
    EXPECT_TRUE(run("Dim n\nFor n = 1 To 1000\nNext").completed);
    EXPECT_EQ(readings, 1);
}

TEST_F(BasicHost, PrintsAndLongExpressionsCostMore) {
    // The host may redraw for every Print, and one statement may evaluate
    // hundreds of values: both count against the budget.
    program.setStepLimit(10000);
    const ScriptRun prints = run("Do\nPrint 1\nLoop");
    // Fewer than 100 prints from 10,000 steps means that each pass costs more than 100.
    EXPECT_LT(prints.prints.size(), 100);
    const QString sum = QStringLiteral("1") + QStringLiteral(" + 1").repeated(300);
    const ScriptRun sums =
        runScript(program, QStringLiteral("Dim x\rDo\rx = ") + sum + QStringLiteral("\rLoop"));
    ASSERT_TRUE(sums.runtimeError);
    EXPECT_EQ(sums.runtimeError->number, BasicError::TooManySteps);
    EXPECT_LT(program.stepsUsed(), 10100);
}

TEST(BasicCheck, CompilesWithoutRunningOrKeeping) {
    BasicContext context;
    context.defineArray(QStringLiteral("MM"), BasicType::Variant);
    EXPECT_TRUE(BasicProgram::check(QStringLiteral("MM(0) = 1 / 0"), context).isEmpty());
    const QList<BasicError> errors = BasicProgram::check(QStringLiteral("\r\rMM = 1"), context);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].line, 3);
}

// Hostile sources: each must end in a compile error, never in a crash.
struct HostileCase {
    const char* name;
    // Held as a QString because the long sources are built at run time.
    QString source;
    int number;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, IsRefusedByTheCompiler) {
    const ScriptRun run = runScript(GetParam().source);
    ASSERT_FALSE(run.compileErrors.isEmpty());
    // Only the first error is compared; others may follow it.
    EXPECT_EQ(run.compileErrors.first().number, GetParam().number);
}

// Returns piece repeated the given number of times, followed by tail once.
QString repeat(const char* piece, int times, const char* tail = "") {
    return QString::fromLatin1(piece).repeated(times) + QString::fromLatin1(tail);
}

// Many of these sources are also incomplete, with brackets or blocks left open, so the limit must
// be met before the missing end is noticed. Long flat chains such as 1 + 1 + 1 are refused as
// well, although nothing in them is nested.
INSTANTIATE_TEST_SUITE_P(
    Table, Hostile,
    testing::Values(
        HostileCase{"DeepParentheses", QStringLiteral("Print ") + repeat("(", 20000, "1"),
                    BasicError::TooComplex},
        HostileCase{"LongChain", QStringLiteral("Print 1") + repeat(" + 1", 20000),
                    BasicError::TooComplex},
        HostileCase{"LongPowerChain", QStringLiteral("Print 1") + repeat("^1", 20000),
                    BasicError::TooComplex},
        HostileCase{"ManySigns", QStringLiteral("Print ") + repeat("-", 20000, "1"),
                    BasicError::TooComplex},
        HostileCase{"ManyNots", QStringLiteral("Print ") + repeat("Not ", 20000, "True"),
                    BasicError::TooComplex},
        HostileCase{"NestedCalls", QStringLiteral("Print ") + repeat("SQRT(", 20000, "1"),
                    BasicError::TooComplex},
        HostileCase{"DeepBlocks", repeat("If True Then\r", 5000), BasicError::TooComplex},
        HostileCase{"DeepLoops", repeat("Do\r", 5000), BasicError::TooComplex}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the table above: limits made too strict would fail here. It nests Ifs to one
// less than the maximum, adds 90 pairs of parentheses and a chain of 301 additions of 0. Every
// condition is true, so the Print is reached and x stays 1.
TEST(HostileLimits, NestingWithinTheLimitsRuns) {
    QString source = QStringLiteral("Dim x = 1\r");
    for (int i = 0; i < BasicLimits::kMaxBlockDepth - 1; ++i)
        source += QStringLiteral("If x = 1 Then\r");
    source += QStringLiteral("Print ") + repeat("(", 90, "x") + repeat(")", 90) +
              QStringLiteral(" + 0") + repeat(" + 0", 300) + QStringLiteral("\r");
    for (int i = 0; i < BasicLimits::kMaxBlockDepth - 1; ++i)
        source += QStringLiteral("End If\r");
    const ScriptRun run = runScript(source);
    ASSERT_TRUE(run.compileErrors.isEmpty()) << run.compileErrors.first().message.toStdString();
    EXPECT_EQ(run.printed(), QStringLiteral("1"));
}

}  // namespace
