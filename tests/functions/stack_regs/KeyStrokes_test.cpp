#include "functions/stack_regs/StackRegsFixture.h"
#include "support/KeyPress.h"

using namespace StackRegsFixture;

// The stack and ALPHA functions as the keys reach them through the engine.
namespace {

constexpr int kSigmaPlus = 11, kSwap = 21;

TEST(KeyStrokes, EnterLetsTheNextNumberReplaceTheCopy) {
    TestMachine t;
    Machine& m = *t;
    press(m, {Key::D5, Key::Enter, Key::D3});
    press(m, {kSwap});  // closes the entry
    EXPECT_EQ(Cell::value(m.calc.Stack[X]), 5);
    EXPECT_EQ(Cell::value(m.calc.Stack[Y]), 3);
    EXPECT_EQ(Cell::value(m.calc.Stack[Z]), 0);
}

TEST(KeyStrokes, SigmaPlusLeavesTheCountToBeReplaced) {
    TestMachine t;
    Machine& m = *t;
    press(m, {Key::D4, Key::Enter, Key::D3, kSigmaPlus});
    EXPECT_EQ(m.calc.Stack[X], num(1));
    EXPECT_EQ(m.calc.MREG[11], num(3));
    press(m, {Key::D7, kSwap});
    EXPECT_EQ(Cell::value(m.calc.Stack[Y]), 7);
    EXPECT_EQ(Cell::value(m.calc.Stack[X]), 4);
}

TEST(KeyStrokes, BackArrowClearsXOrTheMessageOrAlpha) {
    TestMachine t;
    Machine& m = *t;
    m.calc.Stack[X] = num(8);
    press(m, {Key::Back});
    EXPECT_EQ(m.calc.Stack[X], num(0));
    EXPECT_FALSE(m.calc.bLift);

    // A message goes, X stays.
    m.calc.Stack[X] = num(8);
    m.calc.AlphaReg = QStringLiteral("HI");
    exec(m, "AVIEW");
    ASSERT_EQ(m.calc.DispReg, txt("HI"));
    keyDown(m, Key::Back);
    EXPECT_EQ(m.calc.Sequence, QStringLiteral("CLD"));
    keyUp(m, Key::Back);
    EXPECT_EQ(m.calc.Stack[X], num(8));
    EXPECT_EQ(m.calc.DispReg, num(8));

    // In ALPHA mode with no entry open it clears ALPHA.
    press(m, {Key::Alpha});
    ASSERT_TRUE(m.flag(Flags::Alpha));
    m.sim.bAedit = false;
    press(m, {Key::Back});
    EXPECT_TRUE(m.calc.AlphaReg.isEmpty());
    EXPECT_EQ(m.calc.Stack[X], num(8));
}

}  // namespace
