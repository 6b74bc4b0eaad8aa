/*
 * Checks STO, RCL, their arithmetic forms and X<> between X and a register named by number, by
 * stack letter or through IND. The ST forms write the register and keep X; the RC forms write X,
 * push the old X to Y when the lift is set, and keep the register. A table runs the forms and
 * their errors on fresh machines, and smaller tests cover the stack lift, stack registers as
 * operands, empty registers, previews and program mode. The codes are 1 for text in arithmetic, 2
 * for division by zero, 4 for an operand that names no register and 7 for overflow.
 */
#include "functions/stack_regs/StackRegsFixture.h"

using namespace StackRegsFixture;

namespace {

// The limit a product such as 1e60 * 1e60 = 1e120 is cut to when flag 24 is set; without the flag
// that product gives code 7.
constexpr double kMax = 9.999999999e99;

struct Row {
    const char* name;
    const char* instruction;
    QString x;    // X before (Y 20, Z 30, T 40, LAST X 9)
    QString r05;  // R05 before
    bool clamp;   // flag 24
    int code;
    QString r05After;
    QString xAfter;
    QString yAfter;
    // Whether one tape line is expected. In this table codes 2 and 7 still print, while codes 1
    // and 4 print nothing.
    bool tape;
};

TEST(StoreRecall, EveryFormAndItsErrors) {
    const QString n3 = num(3), n10 = num(10), n20 = num(20), zero = num(0), abc = txt("ABC");
    // The operand order follows the target: with X 3 and R05 10, ST- leaves 10 - 3 = 7 in R05, and
    // RC- leaves 3 - 10 = -7 in X. Overflow is an error unless clamped, but underflow gives zero
    // with code 0 even without the flag: 1e-60 * 1e-60 becomes 0.
    const Row rows[] = {
        {"sto", "STO 05", n3, n10, false, 0, n3, n3, n20, true},
        {"sto_text", "STO 05", abc, n10, false, 0, abc, abc, n20, true},
        {"rcl_lifts", "RCL 05", n3, n10, false, 0, n10, n10, n3, true},
        {"rcl_text", "RCL 05", n3, abc, false, 0, abc, abc, n3, true},
        {"st_minus_is_register_minus_x", "ST- 05", n3, n10, false, 0, num(7), n3, n20, true},
        {"rc_minus_is_x_minus_register", "RC- 05", n3, n10, false, 0, n10, num(-7), n3, true},
        {"st_plus", "ST+ 05", n3, n10, false, 0, num(13), n3, n20, true},
        {"st_times", "ST* 05", n3, n10, false, 0, num(30), n3, n20, true},
        {"rc_divide", "RC/ 05", n3, n10, false, 0, n10, num(0.3), n3, true},
        {"st_divide_by_zero", "ST/ 05", zero, n10, false, 2, n10, zero, n20, true},
        {"rc_divide_by_zero", "RC/ 05", n3, zero, false, 2, zero, n3, n20, true},
        {"st_times_overflow", "ST* 05", num(1e60), num(1e60), false, 7, num(1e60), num(1e60), n20,
         true},
        {"st_times_clamped", "ST* 05", num(1e60), num(1e60), true, 0, num(kMax), num(1e60), n20,
         true},
        {"rc_times_clamped_negative", "RC* 05", num(-1e60), num(1e60), true, 0, num(1e60),
         num(-kMax), num(-1e60), true},
        {"st_times_underflow", "ST* 05", num(1e-60), num(1e-60), false, 0, num(0), num(1e-60), n20,
         true},
        // Arithmetic never overwrites ALPHA data: nothing changes, no tape.
        {"st_plus_onto_text", "ST+ 05", n3, abc, false, 1, abc, n3, n20, false},
        {"st_plus_of_text_x", "ST+ 05", abc, n10, false, 1, n10, abc, n20, false},
        {"rc_plus_from_text", "RC+ 05", n3, abc, false, 1, abc, n3, n20, false},
        {"rc_plus_onto_text_x", "RC+ 05", abc, n10, false, 1, n10, abc, n20, false},
        {"sto_beyond", "STO 256", n3, n10, false, 4, n10, n3, n20, false},
        {"rcl_text_pointer", "RCL IND 05", n3, abc, false, 4, abc, n3, n20, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m);
        m.calc.Stack = {num(9), row.x, n20, num(30), num(40)};
        m.calc.MREG[5] = row.r05;
        m.setFlag(Flags::RangeIgnore, row.clamp);
        // With the lift set, Y shows whether a push took place: it gets the old X after a good
        // recall and keeps 20 after a store or an error.
        m.calc.bLift = true;
        EXPECT_EQ(exec(m, row.instruction), row.code);
        EXPECT_EQ(m.calc.MREG[5], row.r05After);
        EXPECT_EQ(m.calc.Stack[X], row.xAfter);
        EXPECT_EQ(m.calc.Stack[Y], row.yAfter);
        // None of these forms, arithmetic included, saves the old X in LAST X.
        EXPECT_EQ(m.calc.Stack[L], num(9));
        EXPECT_TRUE(m.calc.DispReg.isEmpty());
        EXPECT_TRUE(m.calc.Sequence.isEmpty());
        // Also guards rows()[0] below, which needs a line to read.
        ASSERT_EQ(m.tape.rowCount(), row.tape ? 1 : 0);
        if (row.tape) {
            EXPECT_EQ(m.tape.rows()[0].left, QString::fromUtf8(row.instruction));
            // The right column shows X after the instruction, also for the ST forms: ST- 05 prints
            // X as 3, not the 7 it stored. Text is printed in quotes.
            EXPECT_EQ(m.tape.rows()[0].right,
                      QStringLiteral("X=") +
                          (Cell::isNumber(row.xAfter)
                               ? reg(Cell::value(row.xAfter))
                               : QLatin1Char('"') + Cell::payload(row.xAfter) + QLatin1Char('"')));
        }
    }
}

TEST(StoreRecall, RecallSetsTheStackLiftExceptWhenNothingIsThere) {
    // A recall that works sets the lift whatever it was, while codes 4 and 1 leave it false here.
    // R06 is not filled below and counts as zero, so RC/ 06 fails with code 2 and Y keeps 20.
    struct {
        const char* instruction;
        bool liftIn;
        int code;
        bool liftOut;
        double y;  // Y after, X 3 and Y 20 before
    } rows[] = {
        {"RCL 05", false, 0, true, 20},  // after ENTER^ or CLX X is replaced
        {"RCL 05", true, 0, true, 3},     {"RC/ 06", true, 2, true, 20},
        {"RCL 300", false, 4, false, 20}, {"RC+ 07", false, 1, false, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.instruction);
        TestMachine t;
        Machine& m = *t;
        m.calc.Stack = {num(9), num(3), num(20), num(30), num(40)};
        m.calc.MREG[5] = num(10);
        m.calc.MREG[7] = txt("A");
        m.calc.bLift = row.liftIn;
        EXPECT_EQ(exec(m, row.instruction), row.code);
        EXPECT_EQ(m.calc.bLift, row.liftOut);
        // Y becomes 3 if the old X was pushed and stays 20 if X was replaced or the instruction
        // failed.
        EXPECT_EQ(Cell::value(m.calc.Stack[Y]), row.y);
    }
}

TEST(StoreRecall, StackRegistersAsOperands) {
    TestMachine t;
    Machine& m = *t;
    // Puts back stack and lift before an instruction, since the one before may have changed both.
    // The numbered registers are not reset.
    auto start = [&m] {
        m.calc.Stack = {num(9), num(1), num(2), num(3), num(4)};
        m.calc.bLift = true;
    };
    // The register is read before the lift.
    start();
    // Y's 2 goes to X and the old X, 1, to Y. Read after the lift, Y would already hold 1 and X
    // would end up as 1.
    exec(m, "RCL Y");
    EXPECT_EQ(m.calc.Stack, (std::array<QString, 5>{num(9), num(2), num(1), num(2), num(3)}));
    start();
    // X is both operand and target: 1 + 1 = 2, and the old 1 is still pushed to Y.
    exec(m, "RC+ X");
    EXPECT_EQ(m.calc.Stack, (std::array<QString, 5>{num(9), num(2), num(1), num(2), num(3)}));
    start();
    exec(m, "STO L");
    EXPECT_EQ(m.calc.Stack[L], num(1));
    start();
    exec(m, "ST+ X");
    EXPECT_EQ(m.calc.Stack[X], num(2));
    start();
    // X holds 1, so it is the pointer to R01 as well as the value stored there.
    exec(m, "STO IND X");
    EXPECT_EQ(m.calc.MREG[1], num(1));
    for (const char* unchanged : {"X<> X", "STO X"}) {
        start();
        prepare(m);
        // Without this the second pass would also count the line printed by the first.
        clearTape(m);
        exec(m, unchanged);
        EXPECT_EQ(m.calc.Stack, (std::array<QString, 5>{num(9), num(1), num(2), num(3), num(4)}));
        EXPECT_EQ(m.tape.rowCount(), 1);
    }
}

TEST(StoreRecall, ExchangeShowsTheNewXAndPrintsItsInstructionWhenNothingIsThere) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.calc.Stack[X] = num(3);
    m.calc.MREG[5] = txt("HI");
    EXPECT_EQ(exec(m, "X<> 05"), 0);
    EXPECT_EQ(m.calc.Stack[X], txt("HI"));
    EXPECT_EQ(m.calc.MREG[5], num(3));
    // X<> leaves the new X in the display, while the STO and RCL forms in the table above leave it
    // empty.
    EXPECT_EQ(m.calc.DispReg, txt("HI"));
    EXPECT_TRUE(m.calc.bLift);

    // Leaves R00 to R49, so that register 99 does not exist. The failed exchange still prints its
    // instruction, but without a value, and empties the display.
    m.calc.MREG.resize(50);
    clearTape(m);
    EXPECT_EQ(exec(m, "X<> 99"), 4);
    EXPECT_EQ(tape(m), lines({"X<> 99"}));
    EXPECT_TRUE(m.calc.DispReg.isEmpty());
}

TEST(StoreRecall, AnEmptyRegisterRecallsAsItIsAndCountsAsZero) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    // An empty string is not a number cell, yet arithmetic takes it as zero: 0 + 3 = 3.
    m.calc.MREG[5] = QString();
    m.calc.Stack[X] = num(3);
    EXPECT_EQ(exec(m, "ST+ 05"), 0);
    EXPECT_EQ(m.calc.MREG[5], num(3));
    // Emptied again because ST+ has just stored 3 here.
    m.calc.MREG[5] = QString();
    EXPECT_EQ(exec(m, "RCL 05"), 0);
    // Recall copies the cell without turning it into a zero, so X is empty too and prints as a
    // pair of quotes with nothing between them.
    EXPECT_EQ(m.calc.Stack[X], QString());
    EXPECT_EQ(tape(m).last(), QStringLiteral("RCL 05|X=\"\""));
}

TEST(StoreRecall, PreviewsOpenTheOperandPrompt) {
    struct {
        const char* fn;
        int keyState;
    } rows[] = {{"STO", 5}, {"RCL", 5}, {"X<>", 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fn);
        TestMachine t;
        Machine& m = *t;
        // Set beforehand so that the check below shows the preview clearing it.
        m.setFlag(Flags::Shift, true);
        const auto before = m.calc.Stack;
        EXPECT_EQ(preview(m, row.fn), 0);
        // The name waits in Sequence for its operand, and the display shows the gap as two
        // underscores. The stack must not change until the instruction runs.
        EXPECT_EQ(m.calc.Sequence, QString::fromLatin1(row.fn));
        EXPECT_EQ(m.calc.DispReg, Cell::text(QString::fromLatin1(row.fn) + QStringLiteral(" __")));
        EXPECT_TRUE(m.calc.DownAction);
        EXPECT_TRUE(m.flag(Flags::Prompt));
        EXPECT_FALSE(m.flag(Flags::Shift));
        EXPECT_EQ(m.sim.KeyState, row.keyState);
        EXPECT_EQ(m.sim.state, 1);
        EXPECT_EQ(m.calc.Stack, before);
    }
}

TEST(StoreRecall, ProgramModeRecordsTheInstruction) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    m.calc.Stack[X] = num(3);
    // Starts false so that ST+ is seen to set the lift although it is just recorded.
    m.calc.bLift = false;
    EXPECT_EQ(exec(m, "ST+ IND 05"), 0);
    EXPECT_TRUE(m.calc.bLift);
    // Set back to false, or the value left by ST+ would hide what RCL does.
    m.calc.bLift = false;
    EXPECT_EQ(exec(m, "RCL 05"), 0);
    EXPECT_FALSE(m.calc.bLift);  // RCL leaves it
    // R05 still has its starting zero, so neither instruction was carried out.
    EXPECT_EQ(m.calc.MREG[5], Cell::zero());
    const auto& listing = m.calc.userMemory().Prg[size_t(m.calc.currPrg)]->Listing;
    // Stops the test before listing[0] is read from a list that may be too short.
    ASSERT_EQ(listing.size(), 2);
    // The text before the first NUL is the instruction, with its IND operand included.
    EXPECT_EQ(listing[0].section(QChar(0), 0, 0), QStringLiteral("ST+ IND 05"));
}

}  // namespace
