#include "engine/ScriptFunction.h"

#include "basic/BasicLimits.h"
#include "core/Cell.h"
#include "core/FaceView.h"
#include "core/ManualTimers.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

QString cr(const char* source) {
    QString s = QString::fromUtf8(source);
    s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return s;
}

QString script(const char* body) {
    return QStringLiteral("ROM RB:") + cr(body);
}

class CountingView : public FaceView {
  public:
    void displayChanged() override { ++displays; }
    int displays = 0;
};

// A cold machine with a stack and a few registers set, and a program running.
// An error box that comes up while it runs is answered with Continue.
class ScriptLine : public testing::Test {
  protected:
    void SetUp() override {
        m().calc.Stack = {Cell::number(1.5), Cell::number(2), Cell::text(QStringLiteral("ABC")),
                          QStringLiteral("r") + Cell::kSep + QStringLiteral("+3"), QString()};
        m().calc.MREG[1] = Cell::number(10);
        m().calc.MREG[2] = Cell::text(QStringLiteral("NAME"));
        m().calc.MREG[3] = QString();  // an empty cell, as SIZE leaves it
        m().calc.AlphaReg = QStringLiteral("HELLO");
        m().setFlag(5, true);
        m().sim.bRun = true;
        m().setView(&view);
    }
    void TearDown() override { m().setView(nullptr); }

    Machine& m() { return *t; }
    int run(const char* body) {
        t.dialogs->answers = {kContinue};
        return Calculator::ExqScript(m(), script(body));
    }

    static constexpr int kContinue = 1;

    TestMachine t;
    CountingView view;
};

TEST_F(ScriptLine, StoreInXRewritesTheWholeStackInRegisterForm) {
    EXPECT_EQ(run("SR(1)=2"), 0);
    EXPECT_EQ(m().calc.Stack[1], Cell::number(2));
    EXPECT_EQ(m().calc.Stack[1],
              QStringLiteral("r") + Cell::kSep + QStringLiteral("+2.000000000E+00"));
    EXPECT_EQ(m().calc.Stack[0], Cell::number(1.5));
    EXPECT_EQ(m().calc.Stack[2], Cell::text(QStringLiteral("ABC")));
    EXPECT_EQ(m().calc.Stack[3], Cell::number(3));        // "+3" comes back in register form
    EXPECT_EQ(m().calc.Stack[4], Cell::text(QString()));  // an empty cell comes back as empty text
    EXPECT_EQ(m().calc.MREG[0], Cell::number(0));
    EXPECT_EQ(m().calc.AlphaReg, QStringLiteral("HELLO"));
    EXPECT_TRUE(m().flag(5));
    EXPECT_TRUE(m().sim.bRun);
}

TEST_F(ScriptLine, TextStoredInARegisterMakesATextCell) {
    EXPECT_EQ(run("MR(3) = \"ABC\"\nMR(4) = MR(2) + \"!\"\nMR(5) = MR(1) * 2"), 0);
    EXPECT_EQ(m().calc.MREG[3], Cell::text(QStringLiteral("ABC")));
    EXPECT_EQ(m().calc.MREG[4], Cell::text(QStringLiteral("NAME!")));
    EXPECT_EQ(m().calc.MREG[5], Cell::number(20));
}

TEST_F(ScriptLine, ReDimOfMRSetsTheNumberOfRegisters) {
    EXPECT_EQ(run("ReDim MR(9)"), 0);
    ASSERT_EQ(m().calc.MREG.size(), 10);
    EXPECT_EQ(m().calc.MREG[1], Cell::number(10));
    EXPECT_EQ(m().calc.MREG[9], Cell::number(0));
}

TEST_F(ScriptLine, PrintShowsInTheDisplayWhileTheProgramGoesOn) {
    EXPECT_EQ(run("Print \"X=\" + SR(1)\nSR(1) = 7"), 0);
    EXPECT_EQ(m().calc.DispReg, Cell::text(QStringLiteral("X=2")));
    EXPECT_EQ(view.displays, 1);
    EXPECT_TRUE(m().sim.bRun);
    EXPECT_EQ(m().calc.Stack[1], Cell::number(7));
}

TEST_F(ScriptLine, PrintedTextLosesTheSeparators) {
    run("Print \"A\" + Chr(128) + Chr(0) + \"B\"");
    EXPECT_EQ(m().calc.DispReg, Cell::text(QStringLiteral("AB")));
}

TEST_F(ScriptLine, SyntaxErrorEndsTheRunWithRomAndKeepsTheState) {
    EXPECT_EQ(run("SR(1) = 5\nPrint (1 +"), 13);
    EXPECT_EQ(m().calc.errCode, 13);
    EXPECT_FALSE(m().sim.bRun);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_EQ(m().calc.Stack[1], Cell::number(2));
    EXPECT_EQ(m().calc.Stack[3], Cell::number(3));
    EXPECT_EQ(m().calc.Stack[4], Cell::text(QString()));
    EXPECT_EQ(m().calc.MREG[2], Cell::text(QStringLiteral("NAME")));
    EXPECT_EQ(m().calc.MREG[3], Cell::text(QString()));
    EXPECT_EQ(m().calc.MREG.size(), 256);
    EXPECT_EQ(m().calc.AlphaReg, QStringLiteral("HELLO"));
    EXPECT_EQ(view.displays, 0);
}

// While a program runs the error box asks; Continue lets the run go on. The
// box names the script's own line, not the line of the wrapped source.
TEST_F(ScriptLine, RunTimeErrorReportsTheScriptLineAndTheRunGoesOn) {
    EXPECT_EQ(run("MR(0) = 42\nAR = \"LOST\"\nSR(1) = MR(1) / 0\nSR(1) = 1"), 0);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    ASSERT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_EQ(t.dialogs->questions[0], QStringLiteral("Error: Line=3\nDivision by zero"));
    EXPECT_EQ(t.dialogs->icons, QList<Dialogs::Icon>({Dialogs::Icon::Question}));
    EXPECT_EQ(m().calc.errCode, 0);
    EXPECT_TRUE(m().sim.bRun);
    // Elements reach the machine through the shared arrays; ALPHA only through
    // the footer, which the error skipped.
    EXPECT_EQ(m().calc.MREG[0], Cell::number(42));
    EXPECT_EQ(m().calc.Stack[1], Cell::number(2));
    EXPECT_EQ(m().calc.AlphaReg, QStringLiteral("HELLO"));
}

TEST_F(ScriptLine, RunTimeErrorInTheFirstLineIsLineOne) {
    run("Print SQRT(-1)");
    ASSERT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_TRUE(t.dialogs->questions[0].startsWith(QStringLiteral("Error: Line=1\n")));
}

TEST_F(ScriptLine, OnlyTheTextBetweenTwoMarkersRuns) {
    EXPECT_EQ(Calculator::ExqScript(m(), script("SR(1) = 5\nROM RB:SR(1) = 7")), 0);
    EXPECT_EQ(m().calc.Stack[1], Cell::number(5));
}

TEST_F(ScriptLine, EndlessScriptIsStoppedAndReported) {
    // Each pass is worth a hundred thousand steps, so the default budget is
    // spent in a moment.
    run("Do\nReDim MR(99999)\nReDim MR(9)\nLoop");
    ASSERT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_TRUE(t.dialogs->questions[0].startsWith(QStringLiteral("Error: Line=2\n")));
    EXPECT_TRUE(
        t.dialogs->questions[0].endsWith(QStringLiteral("\nScript stopped: too many steps")));
    EXPECT_TRUE(m().sim.bRun);
    EXPECT_LE(m().calc.MREG.size(), 999);
}

// A script line that converted a 64K text to a number in an endless loop
// once held the application for minutes. Sixty-four thousand ones are beyond
// any number now, and sixty-four thousand zeros cost their length at every
// read, so the real budget stops the loop in a moment.
TEST_F(ScriptLine, AnEndlessLoopOverALongTextIsStopped) {
    const struct {
        const char* digit;
        const char* error;
    } cases[] = {{"1", "Overflow"}, {"0", "Script stopped: too many steps"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        t.dialogs->questions.clear();
        const std::string body = std::string("Dim i\nDim s As String = \"") + c.digit +
                                 "\"\nFor i = 1 To 16\ns = s & s\nNext\nDo\ni = s * 1\nLoop";
        run(body.c_str());
        ASSERT_EQ(t.dialogs->questions.size(), 1);
        EXPECT_EQ(t.dialogs->questions[0], QStringLiteral("Error: Line=7\n") + c.error);
    }
}

// Time goes by on the machine's clock while the script prints (the redraws
// advance it here): past a second the line is stopped, with the same error.
TEST_F(ScriptLine, ALineThatRunsLongerThanASecondIsStopped) {
    class ClockedView : public FaceView {
      public:
        explicit ClockedView(ManualTimers& clock) : clock_(clock) {}
        void displayChanged() override { clock_.advance(10); }

      private:
        ManualTimers& clock_;
    } clocked(*t.clock);
    m().setView(&clocked);
    const qint64 start = t.clock->nowMs();
    run("Do\nPrint 1\nLoop");
    ASSERT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_TRUE(t.dialogs->questions[0].startsWith(QStringLiteral("Error: Line=2\n")));
    EXPECT_TRUE(t.dialogs->questions[0].endsWith(
        QStringLiteral("\nScript stopped: ran longer than 1000 ms")));
    // Stopped at the first reading past the second (a print is 100 steps).
    EXPECT_GT(t.clock->nowMs() - start, 1000);
    EXPECT_LE(t.clock->nowMs() - start, 1000 + 10 * BasicLimits::kStepsPerClockCheck / 100 + 10);
    EXPECT_TRUE(m().sim.bRun);  // the run goes on, as after any run-time error
}

// Single step, or a script line keyed outside a program: the error is a
// message, as it always was.
TEST_F(ScriptLine, OutsideARunTheErrorIsAMessage) {
    m().sim.bRun = false;
    run("Print SQRT(-1)");
    EXPECT_TRUE(t.dialogs->questions.isEmpty());
    ASSERT_EQ(t.dialogs->messages.size(), 1);
    EXPECT_TRUE(t.dialogs->messages[0].startsWith(QStringLiteral("Error: Line=1\n")));
}

// A program that jumps back to a failing script line meets the error box at
// every pass, and while a box is open nothing else reaches the calculator.
// The box's default, Stop, ends the run as R/S does; Continue lets it go on
// with the next line, and so round the loop to the next box.
TEST(ScriptLoop, TheErrorBoxStopsTheRunAtItsDefaultButtonOrWhenDismissed) {
    const struct {
        const char* name;
        std::deque<int> answers;
        int boxes;
    } cases[] = {
        {"Stop at the first box", {0}, 1},
        {"Continue twice, then Stop", {1, 1, 0}, 3},
        {"Escape or the close box", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        Machine& m = *t;
        m.sim.ScriptSteps = 1000;  // the endless loop spends its budget in a moment
        m.setFlag(Flags::Printer, true);
        addCurrentProgram(m, {"LBL\"SB\"", "ROM RB:DO\rLOOP", "GTO\"SB\""}, 0);
        t.dialogs->answers = c.answers;
        Calculator::RUNSTOP(m, true);
        runToEnd(*t.clock, m, 5000);

        EXPECT_FALSE(m.sim.bRun);
        EXPECT_FALSE(m.sim.TRun->isActive());
        EXPECT_TRUE(t.dialogs->messages.isEmpty());
        ASSERT_EQ(t.dialogs->questions.size(), c.boxes);
        for (int i = 0; i < c.boxes; ++i) {
            EXPECT_EQ(t.dialogs->questions[i],
                      QStringLiteral("Error: Line=1\nScript stopped: too many steps"));
            EXPECT_EQ(t.dialogs->buttons[i], QStringList({"Stop", "Continue"}));
        }
        // Stopped on the line after the script, where R/S goes on from.
        EXPECT_EQ(m.calc.currLine, 2);
        EXPECT_EQ(m.calc.errCode, 0);
        ASSERT_FALSE(tapeLines(m).isEmpty());
        EXPECT_EQ(tapeLines(m).last(), QStringLiteral("STOP Program|"));
    }
}

TEST_F(ScriptLine, WhatComesBackKeepsTheMachineSound) {
    EXPECT_EQ(run("ReDim SR(1)\nReDim FL(3)\nReDim MR(5000)\n"
                  "AR = \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\" + Chr(0)\n"
                  "MR(0) = 1E200\nMR(1) = -1E-200\nMR(2) = Chr(0) + \"A\" + Chr(128)\n"
                  "MR(3) = True\nMR(4) = False\nMR(5) = -1E100\n"
                  "MR(6) = \"\"\nFor i As Integer = 1 To 300\nMR(6) = MR(6) + \"x\"\nNext"),
              0);
    EXPECT_EQ(m().calc.Stack[1], Cell::number(2));
    EXPECT_EQ(m().calc.Stack[2], Cell::zero());
    EXPECT_EQ(m().calc.Stack[4], Cell::zero());
    EXPECT_FALSE(m().flag(5));  // flags beyond what the script kept come back cleared
    EXPECT_EQ(m().calc.MREG.size(), 999);
    EXPECT_EQ(m().calc.AlphaReg, QStringLiteral("CDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(m().calc.MREG[0], Cell::number(9.999999999e99));
    EXPECT_EQ(m().calc.MREG[1], Cell::number(0));
    EXPECT_EQ(m().calc.MREG[2], Cell::text(QStringLiteral("A")));
    EXPECT_EQ(m().calc.MREG[3], Cell::number(1));
    EXPECT_EQ(m().calc.MREG[4], Cell::number(0));
    EXPECT_EQ(m().calc.MREG[5], Cell::number(-9.999999999e99));
    EXPECT_EQ(m().calc.MREG[6], Cell::text(QString(252, 'x')));  // what a file keeps
    EXPECT_EQ(m().calc.MREG[998], Cell::number(0));              // a new element, never set
}

TEST_F(ScriptLine, FlagsTravelBothWays) {
    EXPECT_EQ(run("FL(7) = SR(1) > 1\nFL(8) = FL(5)\nFL(5) = 0"), 0);
    EXPECT_TRUE(m().flag(7));
    EXPECT_TRUE(m().flag(8));
    EXPECT_FALSE(m().flag(5));
}

TEST_F(ScriptLine, NoScriptLeavesEverythingAlone) {
    const QString stack3 = m().calc.Stack[3];
    for (const char* code : {"ROM RB:", "ROM RB:ROM RB:SR(1)=1", "STO 01"}) {
        EXPECT_EQ(Calculator::ExqScript(m(), QString::fromUtf8(code)), 0) << code;
        EXPECT_EQ(m().calc.Stack[3], stack3) << code;
    }
}

TEST(ScriptBody, IsFoundAnywhereIgnoringCase) {
    const struct {
        QString code;
        QString body;
    } cases[] = {
        {QStringLiteral("ROM RB:SR(1)=1"), QStringLiteral("SR(1)=1")},
        {QStringLiteral("rom rb:x"), QStringLiteral("x")},
        {QStringLiteral("  Rom Rb:a\rb"), QStringLiteral("a\rb")},
        {QStringLiteral("ROM RB:a ROM RB:b"), QStringLiteral("a ")},
        {QStringLiteral("ROM RB:a") + Cell::kLineSep + QStringLiteral("ROM RB: comment"),
         QStringLiteral("a")},
        {QStringLiteral("ROM RB:"), QString()},
        {QStringLiteral("ROM RB:ROM RB:x"), QString()},
        {QStringLiteral("ROM RB"), QString()},
        {QStringLiteral("STO 01"), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptFunction::Body(c.code), c.body) << c.code.toStdString();
        EXPECT_EQ(ScriptFunction::IsScriptLine(c.code), !c.body.isEmpty()) << c.code.toStdString();
    }
}

TEST(ScriptUnit, HeaderAndFooterAreFixed) {
    EXPECT_EQ(ScriptFunction::CompileUnit(QStringLiteral("X=1")),
              QStringLiteral("Dim SR(4) as variant\rDim MR(-1) as variant\rDim FL(55) as Boolean\r"
                             "Dim AR as string\rSR=SS\rMR=MM\rFL=FF\rAR=AA\r//<--END HEADING\r"
                             "X=1//<--END HEADING\rSS=SR\rMM=MR\rFF=FL\rAA=AR"));
    EXPECT_EQ(ScriptFunction::CheckUnit(QStringLiteral("X=1")),
              ScriptFunction::Header() + QStringLiteral("X=1\r") + ScriptFunction::Footer());
}

TEST(ScriptUnit, BodyWithOrWithoutFinalLineEndRunsAlike) {
    for (const char* body : {"SR(1) = 3", "SR(1) = 3\r", "SR(1) = 3 ' note"}) {
        TestMachine t;
        EXPECT_EQ(Calculator::ExqScript(*t, QStringLiteral("ROM RB:") + QString::fromUtf8(body)), 0)
            << body;
        EXPECT_EQ(t->calc.Stack[1], Cell::number(3)) << body;
    }
}

TEST(SyntaxCheck, NamesTheLinesOfTheScriptAsWritten) {
    const QList<BasicError> errors =
        ScriptFunction::SyntaxCheck(cr("Print 1 +\nSR(1) = 2\nPrint nope"));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[0].number, BasicError::Syntax);
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_EQ(errors[1].number, BasicError::Undeclared);
}

// The line the engine counts in the wrapped source, as the user's line: the
// header's nine lines come first, and no line lies outside the script.
TEST(SyntaxCheck, EngineLinesBecomeTheScriptsOwn) {
    const struct {
        const char* script;
        int unitLine, line;
    } cases[] = {
        {"a\rb\rc", 12, 3}, {"a\r\nb\nc", 12, 3}, {"a\rb\rc", 5, 1},
        {"a\rb\rc", 14, 3}, {"a\rb\rc\r", 13, 3}, {"", 10, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptFunction::ScriptLine(QString::fromLatin1(c.script), c.unitLine), c.line)
            << c.script << " " << c.unitLine;
}

TEST(SyntaxCheck, PassesWhatFailsOnlyWhenRun) {
    EXPECT_TRUE(ScriptFunction::SyntaxCheck(QString()).isEmpty());
    EXPECT_TRUE(ScriptFunction::SyntaxCheck(cr("SR(1) = 1 / 0\nMR(999999) = AR")).isEmpty());
}

// The editor's insert templates, with their places filled in: each compiles
// and runs without error on a cold machine.
struct Template {
    const char* text;
    std::vector<const char*> fills;
    bool expression;  // a value: stored into MR(0) to make a statement
    const char* before = "";
};

TEST(ScriptTemplates, EveryTemplateCompilesAndRuns) {
    const Template templates[] = {
        {"LN(...)", {"2"}, true},
        {"LOG(...)", {"2"}, true},
        {"LOGB(...,...)", {"8", "2"}, true},
        {"EXP(...)", {"1"}, true},
        {"POW(...,...)", {"2", "3"}, true},
        {"SQRT(...)", {"4"}, true},
        {"ABS(...)", {"-1"}, true},
        {"INT(...)", {"1.5"}, true},
        {"FRAC(...)", {"1.5"}, true},
        {"RND(...,...)", {"1.25", "1"}, true},
        {"pi", {}, true},
        {"e", {}, true},
        {"SR(...)", {"1"}, true},
        {"MR(...)", {"1"}, true},
        {"SIN(...)", {"1"}, true},
        {"COS(...)", {"1"}, true},
        {"TAN(...)", {"1"}, true},
        {"ASIN(...)", {"0.5"}, true},
        {"ACOS(...)", {"0.5"}, true},
        {"ATAN(...)", {"1"}, true},
        {"ATAN2(...,...)", {"1", "2"}, true},
        {"IF ... THEN@  ...@ELSE@  ...@END IF@", {"SR(1) > 0", "SR(1) = 1", "SR(1) = 2"}, false},
        {"SELECT CASE ...@  CASE ...@  CASE ...@  ...@  ...@END SELECT",
         {"SR(1)", "1", "0", "SR(2) = 1", "SR(3) = 2"},
         false},
        {"FOR ...=... TO ...@  ...@NEXT",
         {"i", "1", "3", "MR(i) = i"},
         false,
         "DIM i AS Integer\r"},
        {"DO@  ...@  ...@LOOP UNTIL (...)",
         {"n = n + 1", "MR(n) = n", "n >= 3"},
         false,
         "DIM n AS Integer\r"},
        {"DIM ... AS ...", {"x", "Double"}, false},
        {"AR", {}, true},
        {"SR(...)", {"4"}, true},
        {"MR(...)", {"2"}, true},
        {"(... AND ...)", {"SR(1) > 0", "SR(2) > 0"}, true},
        {"(... OR ...)", {"FL(1)", "FL(2)"}, true},
        {"NOT (...)", {"FL(1)"}, true},
        {"(...=...)", {"SR(1)", "2"}, true},
        {"(...<>...)", {"SR(1)", "2"}, true},
        {"(...<...)", {"SR(1)", "2"}, true},
        {"(...<=...)", {"SR(1)", "2"}, true},
        {"(...>...)", {"SR(1)", "2"}, true},
        {"(...>=...)", {"SR(1)", "2"}, true},
    };
    for (const Template& tpl : templates) {
        QString text = QString::fromUtf8(tpl.text);
        for (const char* fill : tpl.fills)
            text.replace(text.indexOf(QStringLiteral("...")), 3, QString::fromUtf8(fill));
        ASSERT_FALSE(text.contains(QStringLiteral("..."))) << tpl.text;
        text.replace(QLatin1Char('@'), QLatin1Char('\r'));
        if (tpl.expression) text = QStringLiteral("MR(0) = ") + text;
        text = QString::fromUtf8(tpl.before) + text;

        const QList<BasicError> errors = ScriptFunction::SyntaxCheck(text);
        EXPECT_TRUE(errors.isEmpty()) << tpl.text << ": " << errors.value(0).message.toStdString();
        TestMachine t;
        EXPECT_EQ(Calculator::ExqScript(*t, QStringLiteral("ROM RB:") + text), 0) << tpl.text;
        EXPECT_TRUE(t.dialogs->messages.isEmpty())
            << tpl.text << ": " << t.dialogs->messages.value(0).toStdString();
    }
}

}  // namespace
