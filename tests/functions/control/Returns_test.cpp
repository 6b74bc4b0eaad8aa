#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

using BuildFns::ENDPRG;
using BuildFns::RTN;

namespace {

// A (user program 0) calls B (program 1) at its line 1; B calls C (program 2)
// at its line 2. The links are as the calls leave them.
struct CallChain : ControlMachine {
    CallChain() {
        addProgram(0, {"LBL\"A\"", "XEQ\"B\"", "BEEP", "END"});
        addProgram(0, {"LBL\"B\"", "BEEP", "XEQ\"C\"", "RTN"});
        addProgram(0, {"LBL\"C\"", "RTN"});
        link(1, 0, 0, 1);
        link(2, 0, 1, 2);
        machine->sim.bRun = true;
        machine->calc.Stack[VarsCalculator::X] = Cell::number(3);
    }
    void link(int prg, int mod, int fromPrg, int fromLine) {
        ProgramClass& p = program(0, prg);
        p.BackModIndex = mod;
        p.BackPrgIndex = fromPrg;
        p.BackLineIndex = fromLine;
    }
};

}  // namespace

TEST(Returns, EachLevelReturnsToItsCaller) {
    CallChain t;
    t.point(0, 2, 1);
    EXPECT_EQ(t.perform(RTN, "RTN"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 2));
    EXPECT_FALSE(t.program(0, 2).hasReturnLink());
    EXPECT_EQ(t.program(0, 2).BackLineIndex, 0);

    t.point(0, 1, 3);
    EXPECT_EQ(t.perform(RTN, "RTN"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 1));
    EXPECT_TRUE(t->sim.bRun);
    EXPECT_TRUE(t.rows().isEmpty());

    // A started from the keyboard has no link: its END ends the run.
    t.point(0, 0, 3);
    EXPECT_EQ(t.perform(ENDPRG, "END"), 0);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 0));
    EXPECT_EQ(t.rows(), QStringList{"END Program | X=3.0000"});
}

TEST(Returns, AProgramCallingItsOwnLabelReturnsOneLevelOnly) {
    CallChain t;
    // B, called from A, calls its own label: its one link now points into B.
    t.link(1, 0, 1, 1);
    t.point(0, 1, 3);
    EXPECT_EQ(t.perform(RTN, "RTN"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 1));
    // B's final return finds no link left and ends the run; A is not resumed.
    t.point(0, 1, 3);
    EXPECT_EQ(t.perform(RTN, "RTN"), 0);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 0));
}

TEST(Returns, ASingleStepReturnsLikeARun) {
    CallChain t;
    t->sim.bRun = false;
    t->setFlag(Flags::SingleStep, true);
    t.point(0, 2, 1);
    EXPECT_EQ(t.perform(ENDPRG, "END"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 2));
}

TEST(Returns, ALinkToAProgramOrLineThatHasGoneEndsTheRun) {
    for (const auto& [prg, line] : {std::pair{7, 0}, std::pair{1, 40}}) {
        CallChain t;
        t.link(2, 0, prg, line);
        t.point(0, 2, 1);
        EXPECT_EQ(t.perform(RTN, "RTN"), 0);
        EXPECT_FALSE(t->sim.bRun);
        EXPECT_EQ(t.pointer(), std::make_tuple(0, 2, 0));
        EXPECT_FALSE(t.program(0, 2).hasReturnLink());
    }
}

TEST(Returns, FromTheKeyboardThePointerGoesToUserMemory) {
    CallChain t;
    t->sim.bRun = false;
    t->calc.DispReg = Cell::text("RTN");
    t.point(0, 2, 1);
    EXPECT_EQ(t.perform(RTN, "RTN"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 2, 0));
    EXPECT_EQ(t.rows(), QStringList{"RTN"});
    EXPECT_EQ(t.display(), "RTN");
    EXPECT_TRUE(t.program(0, 2).hasReturnLink());  // only a run uses the link

    // From an application module the program index keeps its meaning only
    // when user memory has such a program.
    t.addProgram(1, {"BEEP"});
    t.addProgram(1, {"BEEP"});
    t.addProgram(1, {"BEEP"});
    t.addProgram(1, {"BEEP"});
    t.point(1, 1, 0);
    t.perform(ENDPRG, "END");
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 0));
    t.point(1, 3, 0);
    t.perform(ENDPRG, "END");
    EXPECT_EQ(t.pointer(), std::make_tuple(0, -1, -1));
}

TEST(Returns, ProgramModeRecordsTheLines) {
    ControlMachine t;
    t->setFlag(Flags::Program, true);
    t->sim.bRun = false;
    EXPECT_EQ(t.perform(RTN, "RTN"), 0);
    EXPECT_EQ(t.perform(ENDPRG, "END"), 0);
    EXPECT_EQ(t.program(0, 0).Listing, (QStringList{"RTN", "END"}));
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 1));
}
