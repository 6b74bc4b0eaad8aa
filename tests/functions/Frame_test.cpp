/*
 * Tests the steps that calculator functions share: the preview shown while a key is down, the
 * reset of the entry state, recording in a program, the range test, storing a result and printing
 * on the tape. Each test takes its own TestMachine, sets flags and registers directly, calls one
 * helper at a time and reads the effects back from calc, sim, the tape or the recorded speech.
 * Within a test the calls build on each other, so their order matters.
 */
#include "functions/Frame.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int L = VarsCalculator::L, X = VarsCalculator::X, Y = VarsCalculator::Y;

// A prompt for two operand digits, which the display shows as two underscores. keyState and
// promptState must arrive in sim.KeyState and sim.state.
Frame::Preview storePreview() {
    Frame::Preview p;
    p.mnemonic = "STO";
    p.speech = "Store";
    p.operandDigits = 2;
    p.keyState = 5;
    p.promptState = 1;
    return p;
}

TEST(Frame, PreviewWithOperandOpensThePrompt) {
    TestMachine t;
    Machine& m = *t;
    // SHIFT is set so that its clearing shows; the lift flag and the stack are noted because a
    // preview must leave both alone.
    m.setFlag(Flags::Shift, true);
    m.calc.bLift = false;
    const auto stack = m.calc.Stack;

    EXPECT_EQ(Frame::preview(m, storePreview()), 0);
    EXPECT_EQ(m.calc.Sequence, "STO");
    EXPECT_EQ(m.calc.DispReg, Cell::text("STO __"));
    EXPECT_TRUE(m.calc.DownAction);
    EXPECT_EQ(m.sim.KeyState, 5);
    EXPECT_EQ(m.sim.state, 1);
    EXPECT_TRUE(m.flag(Flags::Prompt));
    EXPECT_FALSE(m.flag(Flags::Shift));
    EXPECT_FALSE(m.calc.bLift);
    EXPECT_EQ(m.calc.Stack, stack);
    ASSERT_EQ(t.speech->said.size(), 1u);
    EXPECT_EQ(t.speech->said[0], std::make_pair(QString("Store"), true));
}

TEST(Frame, PreviewVariants) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    m.setFlag(Flags::Speech, false);

    // In PRGM mode the display shows the line that the release will record.
    Frame::preview(m, storePreview());
    // Only the start, as an empty text cell has it, and the end are compared, which leaves the
    // line number between them open.
    EXPECT_TRUE(m.calc.DispReg.startsWith(Cell::text({})));
    EXPECT_TRUE(m.calc.DispReg.endsWith("STO __"));
    EXPECT_TRUE(t.speech->said.empty());

    // SIZE shows itself without a line number; CLX keeps a pending SHIFT.
    Frame::Preview size;
    size.mnemonic = "SIZE";
    size.operandDigits = 3;
    size.keyState = 1;
    size.promptState = 8;
    size.programDisplay = false;
    Frame::preview(m, size);
    EXPECT_EQ(m.calc.DispReg, Cell::text("SIZE ___"));

    // Cleared by hand after the SIZE preview, so that the last check proves that CLX, with no
    // operand digits, opens no prompt of its own.
    m.setFlag(Flags::Prompt, false);
    m.setFlag(Flags::Shift, true);
    Frame::Preview clx;
    clx.mnemonic = "CLX";
    clx.clearShift = false;
    Frame::preview(m, clx);
    EXPECT_TRUE(m.flag(Flags::Shift));
    EXPECT_FALSE(m.calc.DownAction);
    EXPECT_FALSE(m.flag(Flags::Prompt));
}

TEST(Frame, ResetAndRecording) {
    TestMachine t;
    Machine& m = *t;
    m.calc.bLift = false;
    // Everything is set to the opposite of what the reset must leave, except ALPHA, which has to
    // survive it.
    m.sim.bNedit = m.sim.bAedit = true;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift, Flags::Alpha})
        m.setFlag(f, true);
    Frame::resetState(m);
    EXPECT_TRUE(m.calc.bLift);
    EXPECT_FALSE(m.sim.bNedit || m.sim.bAedit);
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        EXPECT_FALSE(m.flag(f)) << f;
    EXPECT_TRUE(m.flag(Flags::Alpha));
    Frame::resetState(m, Frame::Lift::Off);
    EXPECT_FALSE(m.calc.bLift);
    // Follows Lift::Off, so Keep must leave the flag false, where the default would turn it on.
    Frame::resetState(m, Frame::Lift::Keep);
    EXPECT_FALSE(m.calc.bLift);

    // Starts at -1, a value the helper does not give here, so the 0 below proves that it wrote the
    // result.
    int result = -1;
    m.calc.Sequence = "SIN";
    EXPECT_FALSE(Frame::recordInProgram(m, result));
    EXPECT_EQ(m.calc.Sequence, "SIN");

    m.setFlag(Flags::Program, true);
    // In PRGM mode the call returns true and empties Sequence and DispReg; outside it, as above,
    // it returns false and leaves Sequence as it was.
    m.calc.DispReg = Cell::text("SIN");
    EXPECT_TRUE(Frame::recordInProgram(m, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m.calc.Sequence, QString());
    EXPECT_EQ(m.calc.DispReg, QString());
}

TEST(Frame, RangeTest) {
    const Decimal max = Decimal::largest();
    // The code is 7 for an overflow that stands and 0 otherwise. 1E100 becomes the largest number,
    // with its sign kept, only if both clamp and the flag are on; without either it stays as it
    // is. At the small end 1E-99 is the limit: -1E-99 is kept, while 9.9E-100 becomes 0 without an
    // error.
    const struct {
        Decimal v;
        bool clamp, flag24;
        int code;
        Decimal out;
    } cases[] = {
        {Decimal::read(u"1E100"), true, false, 7, Decimal::read(u"1E100")},
        {Decimal::read(u"1E100"), true, true, 0, max},
        {Decimal::overflow(true), true, true, 0, -max},
        {Decimal::read(u"1E100"), false, true, 7, Decimal::read(u"1E100")},
        {max, true, false, 0, max},
        {Decimal::read(u"-1E-99"), true, false, 0, Decimal::read(u"-1E-99")},
        {Decimal::read(u"9.9E-100"), true, false, 0, 0},
        {Decimal::read(u"-1E-300"), true, false, 0, 0},
        {0, true, false, 0, 0},
    };
    TestMachine t;
    Machine& m = *t;
    for (const auto& c : cases) {
        m.setFlag(Flags::RangeIgnore, c.flag24);
        // A copy, because rangeTest() changes its argument and the row's own value is still needed
        // for the message.
        Decimal v = c.v;
        const std::string where = c.v.registerForm().toStdString();
        EXPECT_EQ(Frame::rangeTest(m, v, c.clamp), c.code) << where;
        EXPECT_EQ(v, c.out) << where;
    }
}

TEST(Frame, StoreOrderAndEndings) {
    TestMachine t;
    Machine& m = *t;
    auto set = [&] {
        m.calc.Stack = {Cell::number(9), Cell::number(1), Cell::number(2), Cell::number(3),
                        Cell::number(4)};
    };
    set();
    // With true the second operand is used up: the old X, 1, goes to L, 5 takes its place, 3 and 4
    // move down and the last cell keeps its 4.
    Frame::store(m, 5, true);
    EXPECT_EQ(m.calc.Stack,
              (std::array<QString, 5>{Cell::number(1), Cell::number(5), Cell::number(3),
                                      Cell::number(4), Cell::number(4)}));
    set();
    // With false only L and X change, so Y still holds 2.
    Frame::store(m, 5, false);
    EXPECT_EQ(m.calc.Stack[L], Cell::number(1));
    EXPECT_EQ(m.calc.Stack[X], Cell::number(5));
    EXPECT_EQ(m.calc.Stack[Y], Cell::number(2));

    m.calc.Sequence = "SIN";
    m.calc.DispReg = Cell::text("SIN");
    // Both endings pass the given code through and empty Sequence. This one leaves X in the
    // display, the 5 stored just above, while end() leaves the display empty.
    EXPECT_EQ(Frame::endShowingX(m, 7), 7);
    EXPECT_EQ(m.calc.DispReg, Cell::number(5));
    EXPECT_EQ(m.calc.Sequence, QString());
    m.calc.Sequence = "SIN";
    EXPECT_EQ(Frame::end(m, 2), 2);
    EXPECT_EQ(m.calc.DispReg, QString());
    EXPECT_EQ(m.calc.Sequence, QString());
}

TEST(Frame, TapeLines) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Fix, false);  // SCI: the tape shows the register form
    m.calc.Stack[X] = Cell::number(2.5);
    m.calc.Sequence = "SQRT";

    m.setFlag(Flags::Printer, false);
    // With the printer flag off no row is added, so the count of 3 below comes from the later
    // calls alone.
    Frame::tapeX(m);
    EXPECT_EQ(m.tape.rowCount(), 0);

    m.setFlag(Flags::Printer, true);
    // The extra text is put straight after the number, and the left column takes its words from
    // Sequence.
    Frame::tapeX(m, "%");
    Frame::tape(m, "P-R Polar to Rectangular");
    m.calc.Stack[X] = Cell::text("AB");
    Frame::tapeX(m);
    ASSERT_EQ(m.tape.rowCount(), 3);
    EXPECT_EQ(m.tape.rows()[0].left, "SQRT");
    EXPECT_EQ(m.tape.rows()[0].right, "X=+2.500000000E+00%");
    EXPECT_EQ(m.tape.rows()[1].left, "P-R Polar to Rectangular");
    EXPECT_EQ(m.tape.rows()[1].right, QString());
    // Text in X is printed in quotes, not as a number.
    EXPECT_EQ(m.tape.rows()[2].right, "X=\"AB\"");
}

}  // namespace
