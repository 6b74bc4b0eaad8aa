/*
 * Checks the edits that a click on a memory row makes: recall, store, swap, clear or no action,
 * and the toggling of a flag. The fixture fills a test machine with known cells and opens a number
 * entry; a test then calls MemoryEditing and compares the cells, the last phrase spoken, the
 * sounds and the entry flag with what it expects. Cells are compared as strings, so the expected
 * values are built with the same Cell functions as the fixture's. Speech and sound lists grow
 * through a test, and a test that needs an exact list of later events clears them first.
 */
#include "memview/model/MemoryEditing.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "support/EngineFakes.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

const QString kX = Cell::number(7);
const QString kR4 = Cell::text(QStringLiteral("R4"));
const QString kY = Cell::number(2);
const QString kLast = Cell::number(9);
const QString kZero = Cell::zero();
// Plain text, not a cell: ALPHA holds it bare, and a recall to X wraps it with Cell::text.
const QString kAlphaText = QStringLiteral("HI");

enum class Target { Alpha, Register4, StackY, StackLast };

// Speech and sounds on, X 7, Y 2, LAST X 9, register 4 the text "R4",
// ALPHA "HI", and a number being keyed in.
struct MemoryEditingTest : ::testing::Test {
    TestMachine t;
    // Built from the machine, so it must be declared after t: members are constructed in this
    // order and destroyed in reverse.
    RecordingChanges changes{*t};

    // Runs before each test, and again inside the loops to restore the cells for the next case. It
    // does not empty the lists of phrases and sounds.
    void SetUp() override {
        t->setFlag(Flags::Speech, true);
        t->sim.bSound = true;
        VarsCalculator& c = t->calc;
        c.Stack[VarsCalculator::X] = kX;
        c.Stack[VarsCalculator::Y] = kY;
        c.Stack[VarsCalculator::L] = kLast;
        c.MREG[4] = kR4;
        c.AlphaReg = kAlphaText;
        t->sim.bNedit = true;
    }

    // ALPHA needs a press and then a release, and only the release takes the mode. The stack is
    // addressed by row number: 2 reaches Y, 3 X and 4 LAST X.
    void clickOn(Target target, EditMode mode) {
        switch (target) {
            case Target::Alpha:
                MemoryEditing::alphaPressed(*t);
                MemoryEditing::alphaReleased(*t, mode);
                break;
            case Target::Register4:
                MemoryEditing::registerClicked(*t, mode, 4);
                break;
            case Target::StackY:
                MemoryEditing::stackClicked(*t, mode, 2);
                break;
            case Target::StackLast:
                MemoryEditing::stackClicked(*t, mode, 4);
                break;
        }
    }
    // The newest phrase, or an empty string if nothing was spoken. A click that says nothing would
    // leave the previous phrase here.
    QString said() const {
        return t.speech->said.empty() ? QString() : t.speech->said.back().first;
    }
};

// Every mode on every kind of target: the cells after the click, and what
// was said. Y and LAST X stand for the stack rows.
TEST_F(MemoryEditingTest, ModeTimesTargetTable) {
    // In target_after, ALPHA rows hold plain text and the others hold cells. Swapping with
    // register 4 exchanges 7 and "R4", while swapping with ALPHA turns the 7 into
    // "+7.000000000E+00".
    const struct {
        Target target;
        EditMode mode;
        QString x, target_after;
        const char* spoken;
    } cases[] = {
        {Target::Alpha, EditMode::Recall, Cell::text(kAlphaText), kAlphaText,
         "Recall Alpha register to Stack X"},
        {Target::Alpha, EditMode::Store, kX, "+7.000000000E+00",
         "Store Stack X in the Alpha register"},
        {Target::Alpha, EditMode::Swap, Cell::text(kAlphaText), "+7.000000000E+00",
         "Swap Alpha register and Stack X"},
        {Target::Alpha, EditMode::Clear, kX, "", "Clear Alpha register"},
        {Target::Alpha, EditMode::None, kX, kAlphaText, "No Action"},
        {Target::Register4, EditMode::Recall, kR4, kR4, "Recall register 4 to Stack register X"},
        {Target::Register4, EditMode::Store, kX, kX, "Store Stack register X in register 4"},
        {Target::Register4, EditMode::Swap, kR4, kX, "Swap register 4 and Stack register X"},
        {Target::Register4, EditMode::Clear, kX, kZero, "Clear register 4"},
        {Target::Register4, EditMode::None, kX, kR4, "No Action"},
        {Target::StackY, EditMode::Recall, kY, kY, "Recall Stack register Y"},
        {Target::StackY, EditMode::Store, kX, kX, "Store X register in Stack register Y"},
        {Target::StackY, EditMode::Swap, kY, kX, "Swap X register and Stack register Y"},
        {Target::StackY, EditMode::Clear, kX, kZero, "Clear Stack register Y"},
        {Target::StackY, EditMode::None, kX, kY, "No Action"},
        // LAST X has no letter: the texts end in a blank.
        {Target::StackLast, EditMode::Recall, kLast, kLast, "Recall Stack register "},
        {Target::StackLast, EditMode::Store, kX, kX, "Store X register in Stack register "},
    };
    for (const auto& k : cases) {
        SetUp();
        // Flushed before the count is taken, so that changes made by SetUp are not credited to the
        // click.
        changes.flush();
        const int resets = changes.count(MachineChanges::kCalculatorState);
        clickOn(k.target, k.mode);
        const VarsCalculator& c = t->calc;
        const QString after = k.target == Target::Alpha       ? c.AlphaReg
                              : k.target == Target::Register4 ? c.MREG[4]
                              : k.target == Target::StackY    ? c.Stack[VarsCalculator::Y]
                                                              : c.Stack[VarsCalculator::L];
        const std::string row = k.spoken;
        EXPECT_EQ(c.Stack[VarsCalculator::X], k.x) << row;
        EXPECT_EQ(after, k.target_after) << row;
        EXPECT_EQ(said(), k.spoken) << row;
        EXPECT_TRUE(t.speech->said.back().second) << row;  // interrupts
        // The calculator was reset and redrawn (the entry closed), in every mode.
        EXPECT_FALSE(t->sim.bNedit) << row;
        changes.flush();
        // Asks for at least one more report, not for an exact number.
        EXPECT_GT(changes.count(MachineChanges::kCalculatorState), resets) << row;
        // Nothing moves the stack.
        EXPECT_TRUE(k.target == Target::StackLast || c.Stack[VarsCalculator::L] == kLast) << row;
    }
}

// Row 3 is X itself, so the swap puts 7 back where it was, yet it is still spoken.
TEST_F(MemoryEditingTest, SwapOnTheXRowLeavesTheStack) {
    MemoryEditing::stackClicked(*t, EditMode::Swap, 3);
    EXPECT_EQ(t->calc.Stack[VarsCalculator::X], kX);
    EXPECT_EQ(said(), "Swap X register and Stack register X");
}

TEST_F(MemoryEditingTest, AlphaTakesNoMoreThanItsCharactersFromX) {
    for (EditMode mode : {EditMode::Store, EditMode::Swap}) {
        SetUp();
        // Of the 200 characters in X, ALPHA keeps 24, in Store and Swap alike.
        t->calc.Stack[VarsCalculator::X] = Cell::text(QString(200, 'Z'));
        clickOn(Target::Alpha, mode);
        EXPECT_EQ(t->calc.AlphaReg, QString(24, 'Z'));
    }
}

// X does not keep its 7: it is overwritten by a text cell without characters.
TEST_F(MemoryEditingTest, RecallOfAnEmptyAlphaGivesAnEmptyText) {
    t->calc.AlphaReg.clear();
    clickOn(Target::Alpha, EditMode::Recall);
    EXPECT_EQ(t->calc.Stack[VarsCalculator::X], Cell::text(QString()));
}

TEST_F(MemoryEditingTest, ClickSounds) {
    clickOn(Target::Alpha, EditMode::None);
    // Press and release together give two sounds in this order, even when the mode changes
    // nothing.
    EXPECT_EQ(t.sound->played, (QStringList{"Sound3", "Sound1"}));
    t.sound->played.clear();
    clickOn(Target::Register4, EditMode::None);
    MemoryEditing::flagClicked(*t, 3);
    EXPECT_EQ(t.sound->played, (QStringList{"Sound3", "Sound3"}));

    // Without sounds or speech the cells change all the same.
    t.sound->played.clear();
    // Emptied because the clicks above have spoken; what is found afterwards can only come from
    // the Clear.
    t.speech->said.clear();
    t->sim.bSound = false;
    t->setFlag(Flags::Speech, false);
    clickOn(Target::Register4, EditMode::Clear);
    EXPECT_EQ(t->calc.MREG[4], kZero);
    EXPECT_TRUE(t.sound->played.isEmpty());
    EXPECT_TRUE(t.speech->said.empty());
}

// The flag calls take no mode. Flag 12 goes on with the first click and off with the second, and
// the number entry is closed as by a cell edit.
TEST_F(MemoryEditingTest, FlagRowsToggleWhateverTheMode) {
    MemoryEditing::flagClicked(*t, 12);
    EXPECT_TRUE(t->flag(12));
    EXPECT_EQ(said(), "Flag 12 set to YES");
    MemoryEditing::flagClicked(*t, 12);
    EXPECT_FALSE(t->flag(12));
    EXPECT_EQ(said(), "Flag 12 set to NO");
    EXPECT_FALSE(t->sim.bNedit);

    // Only the user flags: the others are refused and nothing is reset.
    t->sim.bNedit = true;
    // Speech is on from SetUp, so the refusal can be heard as well as beeped.
    const bool before = t->flag(Flags::Speech);
    MemoryEditing::flagClicked(*t, 35);
    EXPECT_EQ(t->flag(Flags::Speech), before);
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(said(), "Can't change Flags over 29");
    EXPECT_TRUE(t->sim.bNedit);
}

TEST_F(MemoryEditingTest, ARegisterGoneSinceTheListWasFilledIsLeftAlone) {
    // Leaves registers 0 to 2, so index 4 is past the end. The click must neither grow the list
    // nor close the number entry.
    t->calc.MREG.resize(3);
    MemoryEditing::registerClicked(*t, EditMode::Store, 4);
    EXPECT_EQ(t->calc.MREG.size(), 3);
    EXPECT_TRUE(t->sim.bNedit);
}

}  // namespace
