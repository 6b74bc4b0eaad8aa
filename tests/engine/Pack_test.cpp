/*
 * Checks that packing drops blank lines and programs without lines from user memory, closes each
 * remaining program with END, and keeps the program pointer on something that still exists. Each
 * test builds a fresh machine, fills it with listings, sets the pointer (module, program, line,
 * counted from zero) and compares the state after packing. The first tests call PackMemory
 * directly. The later ones go through PACK, key dispatch or a program run, where a manual clock
 * makes the 200 ms message exact.
 */
#include "engine/Pack.h"
#include "core/Cell.h"
#include "engine/Dispatch.h"
#include "engine/Display.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

// A line with a comment but no code; packing must treat it as blank, so the comment goes with it.
const QString kEmptyWithComment = withComment(QString(), QStringLiteral("a note"));

QStringList listing(const Machine& m, int program) {
    return m.calc.userMemory().Prg.at(size_t(program))->Listing;
}

TEST(Pack, EmptyLinesGoAndEveryProgramEndsWithEnd) {
    // END is added only when the last remaining line is not already one, whatever its case or
    // comment.
    const struct {
        QStringList before;
        QStringList after;
    } cases[] = {
        {{"1", "", "2"}, {"1", "2", "END"}},
        {{"1", "", kEmptyWithComment, "2"}, {"1", "2", "END"}},
        {{"1", withComment("END", "done")}, {"1", withComment("END", "done")}},
        {{"1", "end"}, {"1", "end"}},
        {{"END", ""}, {"END"}},
        {{"", kEmptyWithComment}, {"END"}},  // all empty: the record stays
    };
    for (const auto& c : cases) {
        TestMachine t;
        addProgram(*t, 0, c.before);
        Calculator::PackMemory(*t);
        EXPECT_EQ(listing(*t, 0), c.after) << c.before.join(QLatin1Char('/')).toStdString();
    }
}

// Programs 0 and 2 have no lines and go, so the pointer's program 3 becomes 3 - 2 = 1, while its
// line index stays 1.
TEST(Pack, AProgramWithoutLinesGoesAndThePointerKeepsItsProgram) {
    TestMachine t;
    addProgram(*t, 0, {});
    addProgram(*t, 0, {"1", "END"});
    addProgram(*t, 0, {});
    addProgram(*t, 0, {"\"C", "2", "END"});
    setPointer(*t, 0, 3, 1);
    Calculator::PackMemory(*t);
    // Fatal on failure, because the reads below need a second program.
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 2u);
    EXPECT_EQ(t->calc.currPrg, 1);
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(listing(*t, 1).at(1), QStringLiteral("2"));
}

TEST(Pack, ThePointerStaysOnItsInstruction) {
    TestMachine t;
    addProgram(*t, 0, {"1", "", "2", kEmptyWithComment, "3", "STO 01", "END"});
    setPointer(*t, 0, 0, 5);
    Calculator::PackMemory(*t);
    EXPECT_EQ(t->calc.currLine, 3);
    EXPECT_EQ(listing(*t, 0).at(3), QStringLiteral("STO 01"));
}

TEST(Pack, ThePointerNeverStaysOnARemovedLineOrProgram) {
    {  // its own line goes: the line that followed
        TestMachine t;
        addProgram(*t, 0, {"1", "", "2"});
        setPointer(*t, 0, 0, 1);
        Calculator::PackMemory(*t);
        EXPECT_EQ(t->calc.currLine, 1);
        EXPECT_EQ(listing(*t, 0).at(1), QStringLiteral("2"));
    }
    {  // its own line was the last: the END that closes the program
        TestMachine t;
        addProgram(*t, 0, {"1", "", ""});
        setPointer(*t, 0, 0, 2);
        Calculator::PackMemory(*t);
        EXPECT_EQ(t->calc.currLine, 1);
        EXPECT_EQ(listing(*t, 0).at(1), QStringLiteral("END"));
    }
    {  // its own program goes: the one that followed, from its first line
        // The line index is set to 0 here, not left at -1.
        TestMachine t;
        addProgram(*t, 0, {"1"});
        addProgram(*t, 0, {});
        addProgram(*t, 0, {"2", "3"});
        setPointer(*t, 0, 1, -1);
        Calculator::PackMemory(*t);
        EXPECT_EQ(t->calc.currPrg, 1);
        EXPECT_EQ(t->calc.currLine, 0);
        EXPECT_EQ(listing(*t, 1).at(0), QStringLiteral("2"));
    }
    {  // ... or the last one when none followed
        // The old line index 4 must not be carried into the program that takes over.
        TestMachine t;
        addProgram(*t, 0, {"1"});
        addProgram(*t, 0, {});
        setPointer(*t, 0, 1, 4);
        Calculator::PackMemory(*t);
        EXPECT_EQ(t->calc.currPrg, 0);
        EXPECT_EQ(t->calc.currLine, 0);
    }
    {  // ... or no program at all
        TestMachine t;
        addProgram(*t, 0, {});
        setPointer(*t, 0, 0, 0);
        Calculator::PackMemory(*t);
        EXPECT_EQ(t->calc.currPrg, -1);
        EXPECT_EQ(t->calc.currLine, -1);
    }
}

// Module 0 loses a program, yet the pointer's indices stand, because they count within module 1.
TEST(Pack, ApplicationModulesAndAPointerInThemAreUntouched) {
    TestMachine t;
    addProgram(*t, 0, {});
    addProgram(*t, 0, {"1"});
    addProgram(*t, 1, {"1", "", "2"});
    addProgram(*t, 1, {});
    setPointer(*t, 1, 1, 0);
    Calculator::PackMemory(*t);
    EXPECT_EQ(t->calc.CModules[1]->Prg.size(), 2u);
    EXPECT_EQ(t->calc.CModules[1]->Prg[0]->Listing, (QStringList{"1", "", "2"}));
    EXPECT_EQ(t->calc.currMod, 1);
    EXPECT_EQ(t->calc.currPrg, 1);
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(listing(*t, 0), (QStringList{"1", "END"}));
}

// The press only previews the name; the release packs, prints and starts the 200 ms, so the text
// still stands at 199 and is gone at 200.
TEST(Pack, PackingIsShownForTwoHundredMillisecondsAndTraced) {
    TestMachine t;
    traceOn(*t);
    addProgram(*t, 0, {"1", ""});
    Calculator::PACK(*t, false);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("PACK"));
    EXPECT_FALSE(t->calc.DownAction);
    EXPECT_EQ(Calculator::PACK(*t, true), 0);
    EXPECT_EQ(listing(*t, 0), (QStringList{"1", "END"}));
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("PACKING"));
    EXPECT_EQ(tapeLines(*t), QStringList{QStringLiteral("PACKING|")});
    EXPECT_EQ(t->calc.Sequence, QString());
    t.clock->advance(199);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("PACKING"));
    t.clock->advance(1);
    EXPECT_EQ(t->calc.DispReg, QString());
}

// Tracing is on so that the empty tape proves something. With no program to pack, the message has
// no time limit either.
TEST(Pack, AnEmptyMemoryKeepsShowingPackingAndPrintsNothing) {
    TestMachine t;
    traceOn(*t);
    Calculator::PACK(*t, true);
    t.clock->advance(1000);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("PACKING"));
    EXPECT_TRUE(tapeLines(*t).isEmpty());
}

TEST(Pack, ProgramModePacksWithoutRecordingALine) {
    TestMachine t;
    addProgram(*t, 0, {"1", "", "2"});
    setPointer(*t, 0, 0, 2);
    t->setFlag(Flags::Program, true);
    Calculator::ExqFunction(*t, false, 0, QStringLiteral("PACK"));
    // The release is given the text that the press left in Sequence.
    Calculator::ExqFunction(*t, true, 0, t->calc.Sequence);
    EXPECT_EQ(listing(*t, 0), (QStringList{"1", "2", "END"}));
    EXPECT_EQ(t->calc.currLine, 1);
    t.clock->advance(200);
    // The display counts lines from one, so index 1 shows as 02.
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("02 2"));
}

TEST(Pack, APackLineHoldsTheRunWhilePackingIsShown) {
    TestMachine t;
    addProgram(*t, 0, {"1", "PACK", "", "2"});
    setPointer(*t, 0, 0, 0);
    Calculator::RUNSTOP(*t, true);
    // Ticks are 10 ms apart: the first enters 1, the second runs PACK, which stops the run timer
    // until the message has been shown.
    t.clock->advance(20);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(listing(*t, 0), (QStringList{"1", "PACK", "2", "END"}));
    t.clock->advance(200);
    EXPECT_TRUE(t->sim.TRun->isActive());
    t.clock->advance(10);
    EXPECT_EQ(payloadOf(t->calc.Stack[VarsCalculator::X]), QStringLiteral("2"));
}

}  // namespace
