#include "engine/Display.h"
#include "functions/stack_regs/StackRegsFixture.h"
#include "qxztk-drive/KeyDriver.h"
#include "support/ProgramMemory.h"

using namespace StackRegsFixture;

// Loop counters and PROMPT in running programs, started with R/S on the
// headless driver.
namespace {

constexpr int kRunStop = 84;

// Starts the program at its first line; false when program run is missing.
bool start(KeyDriver& d) {
    d.key(kRunStop);
    return d.machine().sim.bRun;
}

TEST(ProgramRun, IsgLoopRunsItsBodyExactlyNTimes) {
    if (!Builtins::find(QStringLiteral("LBL")) || !Builtins::find(QStringLiteral("GTO")))
        FAIL() << "labels and GTO missing";
    KeyDriver d;
    Machine& m = d.machine();
    addProgram(m, 0, {"LBL 01", "ST+ 06", "ISG 05", "GTO 01"});
    setPointer(m, 0, 0, 0);
    m.calc.Stack[X] = num(1);
    m.calc.MREG[5] = num(1.004);  // from 1 past 4 in steps of 1
    if (!start(d)) FAIL() << "program run missing";
    d.runPrograms(60000);
    EXPECT_FALSE(m.sim.bRun);
    EXPECT_EQ(m.calc.MREG[6], num(4));
    EXPECT_EQ(m.calc.MREG[5], num(5.004));
}

TEST(ProgramRun, PromptStopsTheRunAndRunStopGoesOn) {
    KeyDriver d;
    Machine& m = d.machine();
    addProgram(m, 0, {"PROMPT", "ST+ 06"});
    setPointer(m, 0, 0, 0);
    m.calc.Stack[X] = num(1);
    m.calc.AlphaReg = QStringLiteral("ASK");
    if (!start(d)) FAIL() << "program run missing";
    d.runPrograms(60000);
    EXPECT_FALSE(m.sim.bRun);
    EXPECT_EQ(m.calc.MREG[6], Cell::zero());
    EXPECT_EQ(Calculator::DisplayText(m).trimmed(), QStringLiteral("ASK"));

    ASSERT_TRUE(start(d));
    d.runPrograms(60000);
    EXPECT_EQ(m.calc.MREG[6], num(1));
}

}  // namespace
