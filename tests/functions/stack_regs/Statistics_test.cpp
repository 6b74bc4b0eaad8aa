/*
 * Checks the statistics functions: adding and removing an x, y pair, clearing, mean, deviation and
 * moving the block of sums. The block is six registers in a row from RegStat, 11 at the start, in
 * the order ∑x, ∑x², ∑y, ∑y², ∑xy, n. Tests put cells in X and Y or straight into the registers,
 * run an instruction through exec and compare its return code with the registers, stack, lift and
 * tape. The codes seen here are 1 for text, 2 for a mean without samples, 4 for a missing register
 * and 7 for a result out of range or a deviation that can't be formed.
 */
#include "functions/stack_regs/StackRegsFixture.h"

#include <cmath>

using namespace StackRegsFixture;

namespace {

// The largest magnitude a sum or a mean may reach here; 1e100 is already beyond it.
constexpr double kMax = 9.999999999e99;

QString sigma(const char* rest) {
    return QString::fromUtf8("∑") + QString::fromUtf8(rest);
}

// Compared with exact equality by the callers, which works because their samples are small whole
// numbers.
std::vector<double> block(const Machine& m, int base = 11) {
    std::vector<double> v;
    for (int k = 0; k < 6; ++k)
        v.push_back(Cell::value(m.calc.MREG[base + k]));
    return v;
}

// Overwrites X and Y, and ∑+ then leaves the count in X, so a test that needs its own X sets it
// afterwards. A failed ASSERT returns from this helper alone; the calling test goes on.
void addSample(Machine& m, double x, double y) {
    m.calc.Stack[X] = num(x);
    m.calc.Stack[Y] = num(y);
    ASSERT_EQ(exec(m, sigma("+")), 0);
}

TEST(Statistics, AddAndRemoveASample) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.calc.Stack = {num(9), num(3), num(4), num(5), num(6)};
    m.calc.bLift = true;
    EXPECT_EQ(exec(m, sigma("+")), 0);
    EXPECT_EQ(block(m), (std::vector<double>{3, 9, 4, 16, 12, 1}));
    // LAST X takes the old X, 3, and X shows the new count, 1, while Y keeps 4.
    EXPECT_EQ(m.calc.Stack, (std::array<QString, 5>{num(3), num(1), num(4), num(5), num(6)}));
    EXPECT_FALSE(m.calc.bLift);
    EXPECT_EQ(tape(m), QStringList{sigma("+|n=+1.000000000E+00")});

    // X holds the count after ∑+, so the sample's x has to be put back before it can be removed;
    // its y is still in Y.
    m.calc.Stack[X] = num(3);
    EXPECT_EQ(exec(m, sigma("-")), 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(m.calc.MREG[11 + k], num(0)) << k;
    EXPECT_EQ(m.calc.Stack[X], num(0));

    // From an empty block: negative count and sums, no error.
    m.calc.Stack[X] = num(3);
    EXPECT_EQ(exec(m, sigma("-")), 0);
    EXPECT_EQ(block(m), (std::vector<double>{-3, -9, -4, -16, -12, -1}));
}

TEST(Statistics, SumsBeyondTheRangeStayAtTheLimit) {
    TestMachine t;
    Machine& m = *t;
    // ∑x² starts at the limit and gains 1e100. The sums are clamped with code 0 although
    // RangeIgnore is not set, unlike the mean further down.
    m.calc.MREG[12] = num(kMax);
    m.calc.Stack[X] = num(1e50);
    m.calc.Stack[Y] = num(-1e60);
    EXPECT_EQ(exec(m, sigma("+")), 0);
    EXPECT_EQ(m.calc.MREG[12], num(kMax));
    EXPECT_EQ(m.calc.MREG[14], num(kMax));   // y² = 1e120
    EXPECT_EQ(m.calc.MREG[15], num(-kMax));  // xy = -1e110
}

TEST(Statistics, TextOperandsAndMissingBlocks) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.calc.Stack[X] = num(3);
    m.calc.Stack[Y] = txt("A");
    m.calc.bLift = true;
    EXPECT_EQ(exec(m, sigma("+")), 1);
    // A text operand clears the lift even though nothing is summed; a missing block, below, leaves
    // the lift as it was.
    EXPECT_FALSE(m.calc.bLift);
    EXPECT_EQ(block(m), (std::vector<double>(6, 0.0)));
    EXPECT_EQ(m.tape.rowCount(), 0);

    // A block ending on the last register works; one register less does not.
    m.calc.Stack[Y] = num(4);
    // 17 registers are R00 to R16, and the block from 11 needs exactly up to R16, where n is kept.
    exec(m, "SIZE 017");
    EXPECT_EQ(exec(m, sigma("+")), 0);
    EXPECT_EQ(exec(m, "MEAN"), 0);
    // SDEV refuses a single sample with code 7, so a second one goes in first.
    EXPECT_EQ(exec(m, sigma("+")), 0);
    EXPECT_EQ(exec(m, "SDEV"), 0);
    EXPECT_EQ(exec(m, "CL" + sigma("")), 0);
    EXPECT_EQ(block(m), (std::vector<double>(6, 0.0)));

    exec(m, "SIZE 016");
    // Emptied so that the one line left after the loop can be pinned on CL∑.
    clearTape(m);
    m.calc.bLift = true;
    for (const QString& fn : {sigma("+"), sigma("-"), QStringLiteral("MEAN"),
                              QStringLiteral("SDEV"), "CL" + sigma("")}) {
        SCOPED_TRACE(fn.toStdString());
        const auto stack = m.calc.Stack;
        EXPECT_EQ(exec(m, fn), 4);
        EXPECT_EQ(m.calc.Stack, stack);
        EXPECT_TRUE(m.calc.bLift);
    }
    // CL∑ prints its line before it finds the block missing.
    EXPECT_EQ(tape(m), QStringList{"CL" + sigma("-> (11 to 16)")});
    // CL∑ ran last in the loop, so this is the display it left.
    EXPECT_EQ(m.calc.DispReg, m.calc.Stack[X]);
}

TEST(Statistics, MeanAndDeviation) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    // Z gets a known value to show that MEAN writes X and Y without pushing the stack.
    m.calc.Stack[Z] = num(30);
    EXPECT_EQ(exec(m, "MEAN"), 2);  // no samples
    EXPECT_EQ(exec(m, "SDEV"), 7);
    EXPECT_EQ(m.tape.rowCount(), 0);

    addSample(m, 1, 2);
    EXPECT_EQ(exec(m, "SDEV"), 7);  // one sample
    addSample(m, 3, 2);
    // Replaces the count in X with a value no sum gives, so that LAST X is seen to receive the old
    // X.
    m.calc.Stack[X] = num(99);
    clearTape(m);
    EXPECT_EQ(exec(m, "MEAN"), 0);
    EXPECT_EQ(m.calc.Stack[X], num(2));
    EXPECT_EQ(m.calc.Stack[Y], num(2));
    EXPECT_EQ(m.calc.Stack[L], num(99));
    EXPECT_EQ(m.calc.Stack[Z], num(30));
    EXPECT_TRUE(m.calc.bLift);
    EXPECT_EQ(exec(m, "SDEV"), 0);
    // Divides by n - 1: with ∑x 4, ∑x² 10 and n 2 the variance is (10 - 16/2) / 1 = 2. For y it is
    // 8 - 16/2 = 0.
    EXPECT_EQ(m.calc.Stack[X], num(std::sqrt(2.0)));
    EXPECT_EQ(m.calc.Stack[Y], num(0));
    EXPECT_EQ(tape(m),
              lines({"MEAN", "  Mean Y = +2.000000000E+00", "  Mean X = +2.000000000E+00", "SDEV",
                     "  Sdev Y = +0.000000000E+00", "  Sdev X = +1.414213562E+00"}));

    // The ∑y register is read as it is; ∑x and n must hold numbers.
    m.calc.MREG[13] = txt("Y");
    EXPECT_EQ(exec(m, "MEAN"), 0);
    // Text in ∑y counts as zero, so the mean is 0/2.
    EXPECT_EQ(m.calc.Stack[Y], num(0));
    m.calc.MREG[11] = txt("X");
    EXPECT_EQ(exec(m, "MEAN"), 1);
    EXPECT_EQ(exec(m, "SDEV"), 1);
}

TEST(Statistics, ConstantDataHasNoDeviation) {
    // Rounding in the sums of equal values can leave the variance slightly off zero, even below
    // it. The result must still be exactly 0 and not code 7.
    for (double x : {0.1, 1.23456789, 1e6 + 1, 7e-30, -3.3}) {
        SCOPED_TRACE(x);
        TestMachine t;
        Machine& m = *t;
        for (int i = 0; i < 7; ++i)
            addSample(m, x, -x);
        EXPECT_EQ(exec(m, "SDEV"), 0);
        EXPECT_EQ(m.calc.Stack[X], num(0));
        EXPECT_EQ(m.calc.Stack[Y], num(0));
    }
    // Sums no data can give are still refused.
    TestMachine t;
    Machine& m = *t;
    // The variance would be 1 - 100/2 = -49, far too negative to be rounding.
    m.calc.MREG[11] = num(10);
    m.calc.MREG[12] = num(1);
    m.calc.MREG[16] = num(2);
    EXPECT_EQ(exec(m, "SDEV"), 7);
}

TEST(Statistics, MeanIsRangeTested) {
    TestMachine t;
    Machine& m = *t;
    // 9e99 / 0.5 = 1.8e100 is too large: code 7 and X untouched, or the limit once RangeIgnore is
    // set.
    m.calc.MREG[11] = num(9e99);
    m.calc.MREG[16] = num(0.5);
    m.calc.Stack[X] = num(1);
    EXPECT_EQ(exec(m, "MEAN"), 7);
    EXPECT_EQ(m.calc.Stack[X], num(1));
    m.setFlag(Flags::RangeIgnore, true);
    EXPECT_EQ(exec(m, "MEAN"), 0);
    EXPECT_EQ(m.calc.Stack[X], num(kMax));
    // 1e-80 / 1e30 = 1e-110 is too small and becomes zero without an error.
    m.calc.MREG[11] = num(1e-80);
    m.calc.MREG[16] = num(1e30);
    EXPECT_EQ(exec(m, "MEAN"), 0);
    EXPECT_EQ(m.calc.Stack[X], num(0));
}

TEST(Statistics, BlockBaseForms) {
    // Six registers must fit: a base of 250 ends on R255, while 251 would need R256 and gives code
    // 4. An indirect base loses its fraction and sign, so 20.7 gives 20 and -12.9 gives 12. A
    // refused form leaves the base at 11.
    struct {
        const char* instruction;
        int code;
        int base;  // RegStat after (11 before)
    } rows[] = {
        {"∑REG 05", 0, 5},        {"∑REG 250", 0, 250},
        {"∑REG 251", 4, 11},      {"∑REG IND 05", 0, 20},  // R05 = 20.7
        {"∑REG IND 06", 4, 11},                            // text
        {"∑REG IND Y", 0, 12},                             // Y = -12.9
        {"∑REG IND ST Y", 0, 12}, {"∑REG IND ST 05", 4, 11},
        {"∑REG IND 300", 4, 11},  {"∑REG IND 07", 4, 11},  // 1e20
        {"∑REG 5.5", 4, 11},      {"∑REG -1", 4, 11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.instruction);
        TestMachine t;
        Machine& m = *t;
        m.calc.MREG[5] = num(20.7);
        m.calc.MREG[6] = txt("A");
        m.calc.MREG[7] = num(1e20);
        // No row expects 40, so a form that wrongly fell back to R00 would show up.
        m.calc.MREG[0] = num(40);
        m.calc.Stack[Y] = num(-12.9);
        EXPECT_EQ(exec(m, row.instruction), row.code);
        EXPECT_EQ(m.calc.RegStat, row.base);
        EXPECT_TRUE(m.calc.DispReg.isEmpty());
    }
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    exec(m, "∑REG 05");
    exec(m, "∑REG 100");
    // The tape names the first and last register of the block, base and base + 5.
    EXPECT_EQ(tape(m), QStringList({sigma("REG-> (05 - 10)"), sigma("REG-> (100 - 105)")}));
    EXPECT_EQ(preview(m, "∑REG"), 0);
    EXPECT_EQ(m.calc.DispReg, Cell::text(sigma("REG __")));
    EXPECT_EQ(m.sim.KeyState, 2);
    EXPECT_EQ(m.sim.state, 1);
}

TEST(Statistics, ProgramModeRecords) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    m.calc.Stack[X] = num(3);
    m.calc.Stack[Y] = num(4);
    EXPECT_EQ(exec(m, sigma("+")), 0);
    EXPECT_EQ(block(m), (std::vector<double>(6, 0.0)));
    EXPECT_EQ(exec(m, "CL" + sigma("")), 0);
    // CL∑ shows X even while it is being recorded.
    EXPECT_EQ(m.calc.DispReg, num(3));
    EXPECT_EQ(m.calc.userMemory().Prg[0]->Listing, QStringList({sigma("+"), "CL" + sigma("")}));
}

}  // namespace
