/*
 * Checks SIZE, which changes the number of registers, and CLRG, which clears them. They differ in
 * PRGM mode: SIZE acts at once and leaves no program line, while CLRG is recorded and leaves the
 * registers alone. Registers that are cleared or newly added must hold the same zero cell, so that
 * arithmetic and indirect addressing can use them directly.
 */
#include "functions/stack_regs/StackRegsFixture.h"

using namespace StackRegsFixture;

namespace {

TEST(Size, ResizesKeepingTheRegistersBelowTheNewCount) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    // Each register holds its own number, so a shifted or lost cell would show.
    for (int i = 0; i < 256; ++i)
        m.calc.MREG[i] = num(i);

    EXPECT_EQ(exec(m, "SIZE 100"), 0);
    // Stops the test here if the size is wrong, before the index below could run past the end.
    ASSERT_EQ(m.calc.MREG.size(), 100);
    EXPECT_EQ(m.calc.MREG[99], num(99));

    // Growing again brings nothing back: the new registers hold the cleared
    // zero and work like any zero.
    EXPECT_EQ(exec(m, "SIZE 300"), 0);
    ASSERT_EQ(m.calc.MREG.size(), 300);
    EXPECT_EQ(m.calc.MREG[100], Cell::zero());
    EXPECT_EQ(m.calc.MREG[299], Cell::zero());
    m.calc.Stack[X] = num(2);
    EXPECT_EQ(exec(m, "ST+ 299"), 0);
    EXPECT_EQ(m.calc.MREG[299], num(2));
    // R150 held 150 before the cut. Now it is zero, so the pointer leads to R00 and X becomes 0.
    EXPECT_EQ(exec(m, "RCL IND 150"), 0);
    EXPECT_EQ(m.calc.Stack[X], num(0));

    // Only the two SIZE lines are compared; ST+ and RCL print after them.
    EXPECT_EQ(tape(m).mid(0, 2), lines({"SIZE 100", "SIZE 300"}));
    EXPECT_TRUE(m.calc.DispReg.isEmpty());
    EXPECT_TRUE(m.calc.Sequence.isEmpty());
}

TEST(Size, RefusesACountItCannotHaveAndChangesNothing) {
    // No operand, a negative count, one above 999, a fraction and a word: each gives code 2.
    for (const char* instruction : {"SIZE", "SIZE -5", "SIZE 1000", "SIZE 5.5", "SIZE ABC"}) {
        SCOPED_TRACE(instruction);
        TestMachine t;
        Machine& m = *t;
        prepare(m);
        // Marks the last register, which even a brief shrinking would lose.
        m.calc.MREG[255] = num(7);
        EXPECT_EQ(exec(m, instruction), 2);
        EXPECT_EQ(m.calc.MREG.size(), 256);
        EXPECT_EQ(m.calc.MREG[255], num(7));
        EXPECT_EQ(m.tape.rowCount(), 0);
    }
    TestMachine t;
    // The largest count allowed.
    EXPECT_EQ(exec(*t, "SIZE 999"), 0);
    EXPECT_EQ(t->calc.MREG.size(), 999);
}

TEST(Size, ActsInProgramModeWithoutBecomingALine) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    EXPECT_EQ(preview(m, "SIZE"), 0);
    EXPECT_EQ(m.calc.DispReg, Cell::text(QStringLiteral("SIZE ___")));
    EXPECT_EQ(m.sim.KeyState, 1);
    // The three underscores match the three digits of a count up to 999.
    EXPECT_EQ(m.sim.state, 8);
    EXPECT_TRUE(m.flag(Flags::Prompt));
    // The leading zero is only padding: the count is decimal 17.
    EXPECT_EQ(exec(m, "SIZE 017"), 0);
    EXPECT_EQ(m.calc.MREG.size(), 17);
    EXPECT_TRUE(m.calc.userMemory().Prg.empty());
    EXPECT_EQ(m.calc.currLine, -1);
}

TEST(Clrg, ClearsEveryRegisterAndShowsX) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.calc.Stack = {num(9), num(1), num(2), num(3), num(4)};
    const auto stack = m.calc.Stack;
    m.calc.MREG[0] = num(5);
    m.calc.MREG[12] = txt("A");
    // An empty cell must become a proper zero too, not stay empty.
    m.calc.MREG[255] = QString();
    m.calc.AlphaReg = QStringLiteral("KEEP");
    EXPECT_EQ(exec(m, "CLRG"), 0);
    for (const QString& cell : m.calc.MREG)
        ASSERT_EQ(cell, Cell::zero());
    EXPECT_EQ(m.calc.Stack, stack);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("KEEP"));
    EXPECT_EQ(m.calc.DispReg, num(1));
    // The tape names the first and last register cleared. With none left the last is -1, printed
    // as "-01" below.
    EXPECT_EQ(tape(m), lines({"CLRG (00->255)"}));

    // With no registers there is nothing to clear.
    exec(m, "SIZE 000");
    clearTape(m);
    EXPECT_EQ(exec(m, "CLRG"), 0);
    EXPECT_EQ(tape(m), lines({"CLRG (00->-01)"}));
    // R00 no longer exists, so storing there is an error.
    EXPECT_EQ(exec(m, "STO 00"), 4);
}

TEST(Clrg, InProgramModeOnlyRecords) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    m.calc.MREG[3] = num(3);
    EXPECT_EQ(exec(m, "CLRG"), 0);
    EXPECT_EQ(m.calc.MREG[3], num(3));
    // X is shown even though the registers were not cleared.
    EXPECT_EQ(m.calc.DispReg, m.calc.Stack[X]);
    ASSERT_EQ(m.calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(m.calc.userMemory().Prg[0]->Listing, QStringList{QStringLiteral("CLRG")});
}

}  // namespace
