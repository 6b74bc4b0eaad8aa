/*
 * Checks the loop counters ISG and DSE, which step a control number held in a register and report
 * through the SkipNext flag whether the next program line is to be skipped. A table covers the
 * arithmetic, and separate tests cover a whole loop, operands and errors, speech, and the state
 * left behind. ISG skips once the counter is above the final value, DSE once it is equal or below.
 */
#include "functions/stack_regs/StackRegsFixture.h"

using namespace StackRegsFixture;

namespace {

// One control number before and after a single instruction. For 1.00302 the counter is 1, the
// final value 3 and the step 2: ISG makes it 3, which is not above 3, so nothing is skipped. The
// fraction stays in place because the step is added to the whole number, which is also why
// -1.00502 becomes 0.99498.
struct Row {
    const char* name;
    const char* fn;
    double before;
    bool skip;  // flag 31 after
    double after;
};

// iiiii.fffcc: counter, final value fff, step cc (0 counts as 1).
const Row kRows[] = {
    {"isg_not_done", "ISG", 1.00302, false, 3.00302},
    {"isg_done", "ISG", 3.00302, true, 5.00302},
    {"isg_zero", "ISG", 0, true, 1},
    {"dse_zero", "DSE", 0, true, -1},
    {"dse_to_zero_done", "DSE", 1.00001, true, 0.00001},
    {"dse_not_done", "DSE", 2.00001, false, 1.00001},
    {"dse_reaches_final", "DSE", 6.005, true, 5.005},
    {"dse_above_final", "DSE", 7.005, false, 6.005},
    {"more_fraction_digits", "ISG", 5.0100123, false, 6.0100123},
    {"fraction_rounds_to_unit", "ISG", 5.999996, false, 6.999996},
    // A negative control number splits the fraction of its magnitude.
    {"negative_dse", "DSE", -1.00001, true, -2.00001},
    {"negative_isg_step_two", "ISG", -1.00502, false, 0.99498},
    {"isg_step_two_done", "ISG", 4.00502, true, 6.00502},
    {"negative_dse_step_two", "DSE", -1.00502, true, -3.00502},
};

TEST(LoopCounters, SplitTheControlNumberAndSetTheSkipFlag) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m);
        m.calc.MREG[5] = num(row.before);
        // Preset to the opposite of the expected result, so a row passes only if the instruction
        // really writes the flag.
        m.setFlag(Flags::SkipNext, !row.skip);
        const QString instruction = QString::fromLatin1(row.fn) + QStringLiteral(" 05");
        EXPECT_EQ(exec(m, instruction), 0);
        EXPECT_EQ(m.flag(Flags::SkipNext), row.skip);
        EXPECT_EQ(m.calc.MREG[5], num(row.after));
        // The tape shows the skip flag as the outcome: True means the next line is skipped.
        EXPECT_EQ(tape(m), QStringList{instruction + (row.skip ? QStringLiteral("|=True")
                                                               : QStringLiteral("|=False"))});
        EXPECT_TRUE(m.calc.bLift);
        EXPECT_TRUE(m.calc.DispReg.isEmpty());
    }
}

TEST(LoopCounters, CountsUpToTheFinalValueExactlyOnce) {
    // ISG 05 from 0.00401 passes the final value 4 after four steps: the loop
    // body between the counter and the skipped line runs four times.
    TestMachine t;
    Machine& m = *t;
    m.calc.MREG[5] = num(0.00401);
    int loops = 0;
    while (true) {
        // Bounds the loop, so a flag that is never set fails the test instead of hanging it.
        ASSERT_LT(loops, 10);
        exec(m, "ISG 05");
        if (m.flag(Flags::SkipNext)) break;
        ++loops;
    }
    // The counter takes the values 1, 2, 3 and 4 without a skip; the fifth ISG makes it 5, above
    // 4, and leaves the loop before counting.
    EXPECT_EQ(loops, 4);
}

TEST(LoopCounters, OperandsTextAndErrors) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.calc.Stack[X] = num(2.00001);
    // L holds a marker: stepping X must not save the old X there.
    m.calc.Stack[L] = num(7);
    EXPECT_EQ(exec(m, "DSE X"), 0);
    EXPECT_EQ(m.calc.Stack[X], num(1.00001));
    EXPECT_EQ(m.calc.Stack[L], num(7));

    // Text is no control number: ALPHA DATA, nothing changes.
    m.calc.MREG[6] = txt("ABC");
    // Set beforehand to show that the error path leaves the flag as it was.
    m.setFlag(Flags::SkipNext, true);
    clearTape(m);
    EXPECT_EQ(exec(m, "ISG 06"), 1);
    EXPECT_EQ(m.calc.MREG[6], txt("ABC"));
    EXPECT_TRUE(m.flag(Flags::SkipNext));
    EXPECT_EQ(m.tape.rowCount(), 0);

    // An empty register counts from 0.
    m.calc.MREG[7] = QString();
    EXPECT_EQ(exec(m, "ISG 07"), 0);
    EXPECT_EQ(m.calc.MREG[7], num(1));

    // Text as a pointer gives code 4, while text as the counter itself gave code 1 above.
    EXPECT_EQ(exec(m, "ISG IND 06"), 4);
    // The machine starts with 256 registers, so 256 is one past the last.
    EXPECT_EQ(exec(m, "DSE 256"), 4);
    // Only ISG 07 has printed since the tape was cleared; the failed instructions leave no line.
    EXPECT_EQ(m.tape.rowCount(), 1);

    // The pointer of the moment.
    m.calc.MREG[2] = num(10);
    m.calc.MREG[10] = num(0);
    m.calc.MREG[20] = num(0);
    // The pointer is read anew each time: this steps R10, and after R02 changes the next two step
    // R20.
    exec(m, "ISG IND 02");
    m.calc.MREG[2] = num(20);
    exec(m, "ISG IND 02");
    exec(m, "ISG IND 02");
    EXPECT_EQ(m.calc.MREG[10], num(1));
    EXPECT_EQ(m.calc.MREG[20], num(2));
}

TEST(LoopCounters, SpeakTheOutcomeOnlyFromTheKeyboard) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Speech, true);
    m.calc.MREG[5] = num(1.00302);
    exec(m, "ISG 05");
    // The first ISG spoke "False", as 3 is not above 3. The second runs with the run flag set and
    // must add nothing.
    m.sim.bRun = true;
    exec(m, "ISG 05");
    ASSERT_EQ(t.speech->said.size(), 1u);
    EXPECT_EQ(t.speech->said[0].first, QStringLiteral("False"));
    EXPECT_TRUE(t.speech->said[0].second);
}

// Finishing the instruction turns stack lift back on and ends the prompt, but must not close an
// ALPHA entry.
TEST(LoopCounters, ResetKeepsAnOpenAlphaEntry) {
    TestMachine t;
    Machine& m = *t;
    m.sim.bAedit = true;
    m.calc.bLift = false;
    m.setFlag(Flags::Prompt, true);
    exec(m, "ISG 05");
    EXPECT_TRUE(m.sim.bAedit);
    EXPECT_TRUE(m.calc.bLift);
    EXPECT_FALSE(m.flag(Flags::Prompt));
}

}  // namespace
