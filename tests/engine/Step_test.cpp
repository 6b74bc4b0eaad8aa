/*
 * Steps through small programs with the SST key, plain for forward and shifted for back, and
 * checks the pointer, stack, display and tape that result. Most tests load a program, set the
 * pointer to a module, program and line, then send the key; where the held state matters, key-down
 * and key-up are sent apart, because the line is shown on the way down and executed on the way up.
 * Line indexes count from 0, with -1 for the top above the first line. Program mode displays the
 * index plus one, while a line held outside it displays the bare index, so index 4 reads 04.
 */
#include "engine/Step.h"
#include "core/Catalogs.h"
#include "core/Cell.h"
#include "engine/Display.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

constexpr int X = VarsCalculator::X;
constexpr int kSst = 35;

// Trimmed so that the comparisons don't depend on padding around the text.
QString shown(const Machine& m) {
    return Calculator::DisplayText(m).trimmed();
}

// Zero-padded to two digits to match the display, so 5 free lines would read 05.
QString freeLines(const Machine& m) {
    return QString::number(General::AvailablePrgMem(m)).rightJustified(2, QLatin1Char('0'));
}

void shiftedSst(Machine& m) {
    press(m, {Key::Shift, kSst});
}

// From index 2, the last of three lines, SST wraps to 0 and then goes on to 1. Two back steps
// follow: the first returns to 0 and the second stays there, neither wrapping to the end nor
// reaching -1.
TEST(Step, ProgramModeStepsForwardWithWrapAndBackToTheFirstLine) {
    TestMachine t;
    addProgram(*t, 0, {"1", withComment("\"AB", "c"), "PSE"});
    setPointer(*t, 0, 0, 2);
    t->setFlag(Flags::Program, true);
    press(*t, {kSst});
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(shown(*t), QStringLiteral("01 1"));
    press(*t, {kSst});
    EXPECT_EQ(shown(*t), QStringLiteral("02 \"AB"));
    shiftedSst(*t);
    shiftedSst(*t);
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(shown(*t), QStringLiteral("01 1"));
    // Nothing ran.
    EXPECT_EQ(t->calc.Stack[X], Cell::zero());
    EXPECT_EQ(t->calc.AlphaReg, QString());
}

TEST(Step, AtTheTopBothKeysShowTheFreeLines) {
    TestMachine t;
    addProgram(*t, 0, {"1", "2"});
    // One count serves all four passes below, since stepping adds no line to the program.
    const QString top = QStringLiteral(".END. REG ") + freeLines(*t);
    for (bool program : {true, false}) {
        t->setFlag(Flags::Program, program);
        for (bool back : {false, true}) {
            setPointer(*t, 0, 0, -1);
            if (back) press(*t, {Key::Shift});
            keyDown(*t, kSst);
            EXPECT_EQ(shown(*t), top) << program << back;
            EXPECT_EQ(t->calc.currLine, -1) << program << back;
            keyUp(*t, kSst);
        }
    }
    // Outside program mode the release of SST executes nothing and leaves the
    // top for the first line.
    setPointer(*t, 0, 0, -1);
    press(*t, {kSst});
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(t->calc.Stack[X], Cell::zero());
}

TEST(Step, SingleStepShowsTheLineWhileHeldAndExecutesItAtRelease) {
    TestMachine t;
    addProgram(*t, 0, {"1", "2", "3", "4", withComment("\"HI", "say hello"), "6"});
    setPointer(*t, 0, 0, 4);
    // A marker for the display register. Appending text to ALPHA doesn't replace it, so it must
    // reappear once the held line is released.
    t->calc.DispReg = Cell::text(QStringLiteral("BEFORE"));
    keyDown(*t, kSst);
    EXPECT_EQ(shown(*t), QStringLiteral("04 \"HI"));
    EXPECT_EQ(t->calc.AlphaReg, QString());
    keyUp(*t, kSst);
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("HI"));
    EXPECT_EQ(shown(*t), QStringLiteral("BEFORE"));
    EXPECT_EQ(t->calc.currLine, 5);
    EXPECT_FALSE(t->sim.bRun);

    // A number line: the stack lifts and the display shows the new X.
    t->calc.Stack[X] = Cell::number(9);
    // The pointer stands on index 5, the line "6". Running it pushes the 9 into Y, and the pointer
    // goes from 5 back to 0.
    press(*t, {kSst});
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("6"));
    EXPECT_EQ(t->calc.Stack[VarsCalculator::Y], Cell::number(9));
    EXPECT_EQ(shown(*t), QStringLiteral("6.0000"));
    // Past the last line the pointer wraps to the first, with no run to end.
    EXPECT_EQ(t->calc.currLine, 0);
}

// Single step refuses a number line beyond the range as a run does: OUT OF
// RANGE at the release, X as it was and the pointer on the next line; with
// flag 24 X gets the largest magnitude and the display shows it.
TEST(Step, SingleStepOfANumberLineBeyondTheRange) {
    for (const bool flag24 : {false, true}) {
        SCOPED_TRACE(flag24 ? "flag 24 set" : "flag 24 clear");
        TestMachine t;
        t->setFlag(Flags::RangeIgnore, flag24);
        // This is -7.249E102, past the largest magnitude of 9.999999999E99. The sign survives the
        // clamping.
        addProgram(*t, 0, {"-7249E99", "2"});
        setPointer(*t, 0, 0, 0);
        t->calc.Stack[X] = Cell::number(9);
        press(*t, {kSst});
        EXPECT_EQ(t->calc.currLine, 1);
        if (flag24) {
            EXPECT_EQ(t->calc.Stack[X], Cell::number(-9.999999999e99));
            EXPECT_EQ(t->calc.Stack[VarsCalculator::Y], Cell::number(9));
            // The mantissa is cut to four decimals, not rounded, as rounding would carry it to 10.
            EXPECT_EQ(shown(*t), QStringLiteral("-9.9999    99"));
        } else {
            EXPECT_EQ(shown(*t), QStringLiteral("OUT OF RANGE"));
            EXPECT_EQ(t->calc.Stack[X], Cell::number(9));
            EXPECT_EQ(t->calc.Stack[VarsCalculator::Y], Cell::zero());
        }
    }
}

TEST(Step, SingleStepOfAnInstructionShowsItsNumberedLine) {
    TestMachine t;
    addProgram(*t, 0, {"1", "2", "3", "4", withComment("STO 01", "keep"), "6"});
    setPointer(*t, 0, 0, 4);
    keyDown(*t, kSst);
    EXPECT_EQ(shown(*t), QStringLiteral("04 STO 01"));
    // X changes while the key is still down. Finding 5 in register 1 afterwards shows that the
    // store happens at release.
    t->calc.Stack[X] = Cell::number(5);
    keyUp(*t, kSst);
    EXPECT_EQ(t->calc.MREG[1], Cell::number(5));
    EXPECT_EQ(t->calc.currLine, 5);
}

TEST(Step, PauseLinesArePrintedAndScriptLinesReportedNotPaused) {
    TestMachine t;
    traceOn(*t);
    addProgram(*t, 0, {"PSE", "ROM RB:Dim a As Integer"});
    setPointer(*t, 0, 0, 0);
    press(*t, {kSst, kSst});
    // Stepping over PSE must leave both the pause and the run timer idle; the trace on the tape is
    // the evidence that the lines were handled.
    EXPECT_FALSE(t->sim.TPause->isActive());
    EXPECT_FALSE(t->sim.TRun->isActive());
    const QStringList tape = tapeLines(*t);
    EXPECT_TRUE(tape.contains(QStringLiteral("PSE|")));
    EXPECT_EQ(tape.last(), QStringLiteral("ROM RB Executed|"));
    EXPECT_EQ(t->calc.currLine, 0);
}

TEST(Step, BackStepOutsideProgramModeShowsTheLineThenX) {
    TestMachine t;
    addProgram(*t, 0, {withComment("\"AB", "x"), "2"});
    setPointer(*t, 0, 0, 0);
    // Differs from the held line, so the display after release can only come from X.
    t->calc.Stack[X] = Cell::number(4);
    press(*t, {Key::Shift});
    keyDown(*t, kSst);
    EXPECT_EQ(shown(*t), QStringLiteral("00 \"AB"));
    keyUp(*t, kSst);
    EXPECT_EQ(t->calc.DispReg, t->calc.Stack[X]);
    EXPECT_EQ(shown(*t), QStringLiteral("4.0000"));
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(t->calc.AlphaReg, QString());
}

// Both modules hold a program, so a step that looked in module 0 would push 1 or 2 instead of
// giving MOD and 8. The wrap after the last line also stays in module 1.
TEST(Step, SingleStepWorksInTheModuleOfThePointer) {
    TestMachine t;
    addProgram(*t, 0, {"1", "2"});
    addProgram(*t, 1, {"\"MOD", "8"});
    setPointer(*t, 1, 0, 1);
    press(*t, {Key::Shift});
    keyDown(*t, kSst);
    EXPECT_EQ(shown(*t), QStringLiteral("00 \"MOD"));
    keyUp(*t, kSst);
    press(*t, {kSst, kSst});
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("MOD"));
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("8"));
    EXPECT_EQ(t->calc.currMod, 1);
    EXPECT_EQ(t->calc.currLine, 0);
}

TEST(Step, HoldingSingleStepPastTheTimeoutExecutesNothing) {
    TestMachine t;
    addProgram(*t, 0, {"\"AB", "2"});
    setPointer(*t, 0, 0, 0);
    keyDown(*t, kSst);
    // The manual clock passes the hold limit with the key still down. The release then only brings
    // X back and leaves the pointer where it was.
    t.clock->advance(1000);
    EXPECT_EQ(shown(*t), QStringLiteral("NULL"));
    keyUp(*t, kSst);
    EXPECT_EQ(t->calc.AlphaReg, QString());
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(shown(*t), QStringLiteral("0.0000"));
}

TEST(Step, AnSstProgramLineDoesNothingInARunOrASingleStep) {
    TestMachine t;
    addProgram(*t, 0, {"SST", "5", "SST", "6"});
    setPointer(*t, 0, 0, 0);
    press(*t, {kSst});
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(t->calc.Stack[X], Cell::zero());
    // The step above left the pointer on 1, so it is put back for the run to cover both SST lines.
    setPointer(*t, 0, 0, 0);
    Calculator::RUNSTOP(*t, true);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("6"));
    EXPECT_EQ(payloadOf(t->calc.Stack[VarsCalculator::Y]), QStringLiteral("5"));
    EXPECT_EQ(t->calc.currLine, 0);
}

TEST(Step, SingleStepIntoALocalSubroutineLinksBackWithoutARun) {
    TestMachine t;
    traceOn(*t);
    ProgramPtr prg = addProgram(*t, 0, {"1", "XEQ 05", "2", "LBL 05", "3", "RTN"});
    setPointer(*t, 0, 0, 1);
    press(*t, {kSst});
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(t->calc.currLine, 4);  // the line after the label
    EXPECT_EQ(prg->BackModIndex, 0);
    EXPECT_EQ(prg->BackPrgIndex, 0);
    // The link holds the index of the XEQ line itself, not of the line after it; the return adds
    // one, giving 2.
    EXPECT_EQ(prg->BackLineIndex, 1);
    EXPECT_EQ(tapeLines(*t).last(), QStringLiteral("Subroutine 05|"));
    EXPECT_FALSE(t->flag(Flags::SingleStep));

    // The first press runs "3" at index 4, the second the RTN at 5. X is still 3 because the line
    // "2" has been reached but not executed.
    press(*t, {kSst, kSst});
    EXPECT_EQ(t->calc.currLine, 2);  // the line after the XEQ
    EXPECT_FALSE(prg->hasReturnLink());
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("3"));
}

// With X = 2 and Y = 1 the test is false, so one press moves the pointer from 0 to 2. The skip is
// used up within that step, leaving no flag to affect the next one.
TEST(Step, SingleStepOverAFalseTestSkipsTheNextLine) {
    TestMachine t;
    addProgram(*t, 0, {"X<Y?", "9", "8"});
    setPointer(*t, 0, 0, 0);
    t->calc.Stack[X] = Cell::number(2);
    t->calc.Stack[VarsCalculator::Y] = Cell::number(1);
    press(*t, {kSst});
    EXPECT_EQ(t->calc.currLine, 2);
    EXPECT_FALSE(t->flag(Flags::SkipNext));
}

TEST(Step, DuringAPausedListingBothKeysStepTheCatalog) {
    TestMachine t;
    t->setFlag(Flags::Catalog, true);
    t->sim.CatCounter = 5;
    press(*t, {kSst});
    EXPECT_EQ(t->sim.TCatalog->mode(), Timer::Mode::Single);
    t->sim.TCatalog->stop();
    shiftedSst(*t);
    // Back step takes the count from 5 to 3. From 1, the same move would fall below zero, so it
    // stops at 0.
    EXPECT_EQ(t->sim.CatCounter, 3);
    EXPECT_EQ(t->sim.TCatalog->mode(), Timer::Mode::Single);
    t->sim.CatCounter = 1;
    t->sim.TCatalog->stop();
    shiftedSst(*t);
    EXPECT_EQ(t->sim.CatCounter, 0);
    EXPECT_EQ(t->calc.currLine, -1);  // the pointer did not move
}

}  // namespace
