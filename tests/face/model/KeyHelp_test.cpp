/*
 * Holds the help text that KeyHelp builds for a key against exact strings. The text lists the
 * key's functions by mode and then names the characters that stand for it on the keyboard.
 * KeyHelp::text() reads its switch, the assignments and the equivalence list from the machine's
 * sim, so each test sets those before the call.
 */
#include "face/model/KeyHelp.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

// Built anew for each test, so assignments do not carry over. Help is switched on here because
// text() is empty without it.
struct HelpTest : ::testing::Test {
    TestMachine t;
    void SetUp() override { t->sim.bButHelp = true; }
};

}  // namespace

TEST_F(HelpTest, SwitchedOffGivesNoText) {
    t->sim.bButHelp = false;
    EXPECT_EQ(KeyHelp::text(*t, 0), "");
}

TEST_F(HelpTest, FirstKeyWithoutAssignments) {
    // The list holds decimal character codes parted by commas. The Alpha lines do not come from
    // it: key 18 below has 055 here and still shows 82.
    t->sim.KeyEquiv[0] = QStringLiteral("065,097");
    EXPECT_EQ(KeyHelp::text(*t, 0),
              "Functions Assigned :\n"
              "Normal Key=> ∑+\n"
              "Shift Key    => ∑-\n"
              "Alpha Key  => 65\n"
              "Alpha Shift => 97\n"
              "User Key    => None\n"
              "User Shift   => None\n"
              "\n"
              "Keyboard equivalences:\n"
              "A\n"
              "a\n");
}

TEST_F(HelpTest, ModeKeyHasOnlyItsNormalText) {
    // An empty list reads as the single name NUL. The assignment on key 0 must not appear in the
    // text of key 34.
    t->sim.KeyEquiv[34] = QString();
    (*t->sim.USERASN)[0] = QStringLiteral("X") + QChar(0) + QStringLiteral("X");
    EXPECT_EQ(KeyHelp::text(*t, 34),
              "Functions Assigned :\n"
              "Normal Key=> POWER\n"
              "Shift Key    => \n"
              "Alpha Key  => \n"
              "Alpha Shift => \n"
              "User Key    => None\n"
              "User Shift   => None\n"
              "\n"
              "Keyboard equivalences:\n"
              "NUL\n");
}

TEST_F(HelpTest, DigitsAndUserAssignments) {
    // The assigned function shows, not its label.
    (*t->sim.USERASN)[18] = QStringLiteral("ABC") + QChar(0) + QStringLiteral("lbl") + QChar(0) +
                            QStringLiteral("SIN") + QChar(0) + QStringLiteral("s");
    t->sim.KeyEquiv[18] = QStringLiteral("055");
    const QStringList lines = KeyHelp::text(*t, 18).split(QLatin1Char('\n'));
    EXPECT_EQ(lines[1], "Normal Key=> 7");
    EXPECT_EQ(lines[2], "Shift Key    => SF");
    EXPECT_EQ(lines[3], "Alpha Key  => 82");
    EXPECT_EQ(lines[5], "User Key    => ABC");
    EXPECT_EQ(lines[6], "User Shift   => SIN");
    EXPECT_EQ(lines[9], "7");
}

TEST_F(HelpTest, EquivalenceNamesOnePerLine) {
    // Names keep the order of the list. Control characters, space and 127 get names; others, like
    // 110, appear as themselves.
    struct {
        const char* list;
        const char* tail;
    } cases[] = {
        {"013,003,110", "Keyboard equivalences:\nCR\nETX\nn\n"},
        {"065", "Keyboard equivalences:\nA\n"},
        {"032,127", "Keyboard equivalences:\nSP\nDEL\n"},
        {"", "Keyboard equivalences:\nNUL\n"},
    };
    for (const auto& c : cases) {
        t->sim.KeyEquiv[33] = QString::fromLatin1(c.list);
        EXPECT_TRUE(KeyHelp::text(*t, 33).endsWith(QString::fromLatin1(c.tail))) << c.list;
    }
}

TEST(KeyHelp, DisplayForm) {
    EXPECT_EQ(KeyHelp::displayForm("n@7"), "7");
    EXPECT_EQ(KeyHelp::displayForm("s@POWER"), "POWER");
    EXPECT_EQ(KeyHelp::displayForm("a@D"), "D");
    EXPECT_EQ(KeyHelp::displayForm("APPEND"), "APPEND");
    // Only the part between the first and second @ remains.
    EXPECT_EQ(KeyHelp::displayForm("x@1@2"), "1");
}
