/*
 * Exercises the keying in of numbers and ALPHA text, from the first key to the moment another key
 * closes the entry. A number grows as text in Sequence and, outside program mode, as a raw cell in
 * X, while bNedit marks it as open; closing it applies the range test and yields the value that
 * functions compute with. ALPHA characters go to the ALPHA register, or into a quoted line in
 * program mode, with bAedit marking the open entry. The tests press keys through keyIn and press,
 * then compare the text, stack, flags, display and speech.
 */
#include "engine/Entry.h"
#include "core/Cell.h"
#include "core/ProgramEditing.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "support/KeyPress.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int X = VarsCalculator::X, Y = VarsCalculator::Y, Z = VarsCalculator::Z;

// Presses number-entry keys written as characters: digits, "." for the
// point, E for EEX, C for CHS, < for the back-arrow.
void keyIn(Machine& m, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
            case '.':
                press(m, {Key::Dot});
                break;
            case 'E':
                press(m, {Key::Eex});
                break;
            case 'C':
                press(m, {Key::Chs});
                break;
            case '<':
                press(m, {Key::Back});
                break;
            default:
                // Everything else is taken for a digit, '7' - '0' giving 7, so a key string may
                // hold only digits and the four characters above.
                press(m, {Key::digit(*k - '0')});
                break;
        }
    }
}

// The expected entry text with the locale's decimal separator for ".".
QString entryText(const char* text) {
    // Lets the tables be written with a point whatever the locale; text without one comes back
    // unchanged.
    return QString::fromLatin1(text).replace(QLatin1Char('.'), Calculator::LocaleDecimal());
}

// One row of the entry table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores; exponentOpen is the expected ExponentEntry flag after
// the last key.
struct EntryCase {
    const char* name;
    const char* keys;
    const char* text;
    bool exponentOpen;
};

// GoogleTest finds this overload by its name and prints the row's name in place of the raw bytes
// of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NumberEntry, BuildsTheEntryText) {
    const EntryCase& e = GetParam();
    TestMachine t;
    keyIn(*t, e.keys);
    EXPECT_TRUE(t->sim.bNedit);
    EXPECT_EQ(t->calc.Sequence, entryText(e.text));
    // X carries the same text as Sequence, under the tag r that marks a raw entry.
    EXPECT_EQ(t->calc.Stack[X], QStringLiteral("r") + Cell::kSep + entryText(e.text));
    EXPECT_EQ(t->flag(Flags::ExponentEntry), e.exponentOpen);
    // An empty DispReg lets the display fall through to the open entry.
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
}

// Worked row: 12.5CE07C builds +12.5, CHS makes it -12.5, EEX appends E+, 07 follows, and the
// second CHS now turns the exponent's sign, giving -12.5E-07. The back-arrow also removes E+ once
// the exponent has no digit left, so 5E3< ends as +5. With a negative exponent the first
// back-arrow only resets the sign, so 5E3C< stops at +5E+ with the exponent still open. The limits
// are ten digits, or eleven characters with the point, and two exponent digits; EEX is accepted
// after eight digits and refused after nine.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberEntry,
    ::testing::Values(EntryCase{"digits", "123", "+123", false},
                      EntryCase{"leading_zeros_stay", "007", "+007", false},
                      EntryCase{"point_first", ".", "+0.", false},
                      EntryCase{"second_point_ignored", ".5.", "+0.5", false},
                      EntryCase{"eex_first", "E", "+1E+", true},
                      EntryCase{"eex_then_digit", "E5", "+1E+5", true},
                      EntryCase{"chs_in_exponent", "E5C", "+1E-5", true},
                      EntryCase{"chs_twice_in_exponent", "E5CC", "+1E+5", true},
                      EntryCase{"full_example", "12.5CE07C", "-12.5E-07", true},
                      EntryCase{"chs_on_mantissa", "5C", "-5", false},
                      EntryCase{"chs_twice_on_mantissa", "5CC", "+5", false},
                      EntryCase{"eex_after_nine_digits_refused", "123456789E", "+123456789", false},
                      EntryCase{"eex_after_eight_digits", "12345678E", "+12345678E+", true},
                      EntryCase{"eleventh_digit_cut", "12345678901", "+1234567890", false},
                      EntryCase{"point_allows_an_eleventh_character", "1234567890.1",
                                "+1234567890.", false},
                      EntryCase{"two_exponent_digits_at_most", "1E234", "+1E+23", true},
                      EntryCase{"point_in_exponent_refused", "1E2.", "+1E+2", true},
                      EntryCase{"second_eex_refused", "1E2E", "+1E+2", true},
                      EntryCase{"back_removes_a_digit", "12<", "+1", false},
                      EntryCase{"back_removes_exponent_with_last_digit", "5E3<", "+5", false},
                      EntryCase{"back_keeps_negative_exponent_open", "5E3C<", "+5E+", true},
                      EntryCase{"back_right_after_eex_removes_it", "5E<", "+5", false},
                      EntryCase{"back_after_eex_chs_removes_it", "5EC<", "+5", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberEntry, LiftsTheStackOnceAtTheFirstKey) {
    TestMachine t;
    t->calc.Stack[X] = Cell::number(7);
    t->calc.Stack[Y] = Cell::number(8);
    // Three keys but one lift: 7 moves to Y and 8 to Z at the digit 1. A lift at each key would
    // have pushed both of them further up.
    keyIn(*t, "123");
    EXPECT_EQ(t->calc.Stack[Y], Cell::number(7));
    EXPECT_EQ(t->calc.Stack[Z], Cell::number(8));
    EXPECT_TRUE(t->flag(Flags::NumberEntered));
    EXPECT_TRUE(t->calc.bLift);
    EXPECT_TRUE(t->calc.DownAction);  // the release has nothing left to do
    EXPECT_FALSE(t->sim.TNull->isActive());
}

TEST(NumberEntry, ReplacesXWhenLiftIsDisabled) {
    TestMachine t;
    t->calc.Stack[X] = Cell::number(7);
    // The state that CLX and ENTER leave behind: the next number overwrites X, so the 7 is lost
    // and Y stays zero.
    t->calc.bLift = false;
    keyIn(*t, "5");
    EXPECT_EQ(t->calc.Stack[Y], Cell::zero());
    EXPECT_EQ(Cell::payload(t->calc.Stack[X]), QStringLiteral("+5"));
}

TEST(NumberEntry, ProgramModeLeavesTheStackAlone) {
    TestMachine t;
    t->setFlag(Flags::Program, true);
    t->calc.Stack[X] = Cell::number(7);
    keyIn(*t, "12");
    // In program mode the text lives in Sequence alone, because the number is a line to be
    // recorded and not a value to compute with.
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("+12"));
    EXPECT_EQ(t->calc.Stack[X], Cell::number(7));
    EXPECT_EQ(t->calc.Stack[Y], Cell::zero());
    EXPECT_FALSE(t->flag(Flags::NumberEntered));
}

TEST(NumberEntry, BackOnTheLastDigitInProgramModeDropsTheLine) {
    TestMachine t;
    t->setFlag(Flags::Program, true);
    // Removing the only digit ends the entry here; in run mode the same keys turn into CLX, as the
    // next test shows.
    keyIn(*t, "1<");
    EXPECT_FALSE(t->sim.bNedit);
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
}

TEST(NumberEntry, BackOnTheLastDigitInRunModeIsClx) {
    TestMachine t;
    t->calc.Stack[X] = Cell::number(4);
    keyIn(*t, "1");
    keyDown(*t, Key::Back);
    // With no digit left to remove, the press previews CLX as a function of its own. DownAction
    // stays false because clearing X waits for the release, which also disables the lift so that
    // the next number replaces the 0.
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("CLX"));
    EXPECT_FALSE(t->calc.DownAction);
    keyUp(*t, Key::Back);
    EXPECT_EQ(Cell::value(t->calc.Stack[X]), 0.0);
    EXPECT_FALSE(t->calc.bLift);
}

// The back-arrow depends on what is displayed: CLX over a number, CLD over a message. CHS without
// an open entry is a function to be run at the release and does not start an entry.
TEST(NumberEntry, KeysWithoutAnEntryPreviewTheirFunctions) {
    struct {
        const char* name;
        QString dispReg;
        int key;
        const char* previewed;
    } cases[] = {
        {"back_on_a_number", QString(), Key::Back, "CLX"},
        {"back_on_a_message", Cell::text(QStringLiteral("HELLO")), Key::Back, "CLD"},
        {"chs", QString(), Key::Chs, "CHS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        t->calc.DispReg = c.dispReg;
        keyDown(*t, c.key);
        EXPECT_EQ(t->calc.Sequence, QString::fromLatin1(c.previewed));
        EXPECT_FALSE(t->calc.DownAction);
        EXPECT_FALSE(t->sim.bNedit);
    }
}

// A keyed number is range-tested as it closes, as a result is: beyond
// 9.999999999E99 OUT OF RANGE at the key that closes it (which then does
// nothing more), or the largest magnitude while flag 24 is set; below 1E-99
// it is 0. What the display shows after is what X holds.
TEST(NumberEntry, AClosedNumberGoesThroughTheRangeTest) {
    const struct {
        const char* name;
        const char* keys;
        bool flag24;
        int closer;
        bool outOfRange;
        double x, y;
        const char* shown;  // after the message is gone
    } cases[] = {
        {"beyond, ENTER", "7249E99", false, Key::Enter, true, 0, 5, "0.0000"},
        {"beyond, +", "7249E99", false, Key::Plus, true, 0, 5, "0.0000"},
        {"beyond, ALPHA", "7249E99", false, Key::Alpha, true, 0, 5, "0.0000"},
        {"beyond, flag 24", "7249E99", true, Key::Enter, false, 9.999999999e99, 9.999999999e99,
         "9.9999    99"},
        {"beyond negative, flag 24", "7249CE99", true, Key::Enter, false, -9.999999999e99,
         -9.999999999e99, "-9.9999    99"},
        {"below, ENTER", ".0001E99C", false, Key::Enter, false, 0, 0, "0.0000"},
        {"the smallest, ENTER", "1E99C", false, Key::Enter, false, 1e-99, 1e-99, "1.0000   -99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        t->setFlag(Flags::RangeIgnore, c.flag24);
        // Leaves 5 in X and Y with the lift disabled, so the next number replaces X only. A
        // refused closer keeps the 5 in Y, while an ENTER that goes through copies X over it; that
        // is how the y column tells the two apart.
        keyIn(*t, "5");
        press(*t, {Key::Enter});
        // 7249E99 is 7.249E102, beyond the limit. .0001E99C is 1E-4 times 1E-99, or 1E-103, and
        // becomes 0, while 1E-99 itself is kept.
        keyIn(*t, c.keys);
        press(*t, {c.closer});
        EXPECT_EQ(t->flag(Flags::Message), c.outOfRange);
        if (c.outOfRange) {
            EXPECT_EQ(t->calc.DispReg, QStringLiteral("OUT OF RANGE"));
            EXPECT_FALSE(t->flag(Flags::Alpha));  // the key did nothing more
            EXPECT_FALSE(t->calc.bLift);          // the next number replaces the 0
            press(*t, {Key::Shift});              // clears the message only
        }
        EXPECT_EQ(Cell::value(t->calc.Stack[X]), c.x);
        EXPECT_EQ(Cell::value(t->calc.Stack[Y]), c.y);
        // Trimmed because the display text may be padded with blanks; the gap before the exponent
        // is inside the text and is compared.
        EXPECT_EQ(Calculator::DisplayText(*t).trimmed(), QString::fromUtf8(c.shown));
    }
}

// 7249 EEX 99 keyed in PRGM mode, then whatever would record it: each goes
// through the range test a pasted line passes. Flag 24 clear: OUT OF RANGE
// and no line, the key doing nothing more (PRGM mode and the power stay on);
// flag 24 set: the line of the largest magnitude.
TEST(NumberEntry, AProgramLineBeyondTheRangeIsRefusedByWhateverRecordsIt) {
    const struct {
        const char* name;
        std::function<void(Machine&)> close;
    } rows[] = {
        {"ENTER", [](Machine& m) { press(m, {Key::Enter}); }},
        {"SIN", [](Machine& m) { press(m, {Key::Sin}); }},
        {"R/S", [](Machine& m) { press(m, {Key::RunStop}); }},
        {"PRGM", [](Machine& m) { press(m, {Key::Prgm}); }},
        {"ALPHA", [](Machine& m) { press(m, {Key::Alpha}); }},
        {"ON", [](Machine& m) { press(m, {Key::On}); }},
        {"a menu command", [](Machine& m) { General::ResetCalcState(m); }},
    };
    for (const bool flag24 : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (flag24 ? ", flag 24 set" : ", flag 24 clear"));
            TestMachine t;
            t->sim.bOnMode = false;
            t->setFlag(Flags::RangeIgnore, flag24);
            press(*t, {Key::Prgm});
            keyIn(*t, "7249E99");
            row.close(*t);
            const auto& programs = t->calc.userMemory().Prg;
            // A refused line may leave no program at all, so the listing falls back to an empty
            // one. value(0) is used below for a similar reason: it returns an empty string where
            // indexing an empty list would be invalid.
            const QStringList listing = programs.empty() ? QStringList() : programs[0]->Listing;
            if (flag24) {
                EXPECT_EQ(listing.value(0), QStringLiteral("9.999999999E+99"));
            } else {
                EXPECT_TRUE(listing.isEmpty());
                EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("OUT OF RANGE"));
                // These two checks matter most for the PRGM and ON rows, whose keys would
                // otherwise leave program mode or switch the machine off.
                EXPECT_TRUE(t->flag(Flags::Program));
                EXPECT_FALSE(t->sim.bOFF);
                EXPECT_FALSE(t->sim.bNedit);
            }
        }
    }
}

// What X holds is what the next function computes with: 1E-103 keyed in is 0.
TEST(NumberEntry, ANumberBelowTheRangeIsZeroForTheNextFunction) {
    TestMachine t;
    keyIn(*t, ".0001E99C");
    press(*t, {Key::Enter});
    keyIn(*t, "1E99");
    // Had 1E-103 survived in X, multiplying by 1E99 would give 1E-4; a result of 0 shows that the
    // value was already flushed when the entry closed.
    press(*t, {Key::Times});
    EXPECT_EQ(t->calc.Stack[X], Cell::number(0.0));
}

TEST(NumberEntry, DigitsAndRefusalsAreSpokenAsTheyAct) {
    TestMachine t;
    // Eight digits is the longest mantissa in the table above that still takes EEX, so the first E
    // below is accepted and the second is refused because an exponent is already open.
    keyIn(*t, "12345678");
    t.speech->said.clear();
    keyIn(*t, "E");  // accepted
    keyIn(*t, "E");  // refused: nothing said
    ASSERT_EQ(t.speech->said.size(), 1u);
    EXPECT_EQ(t.speech->said[0].first, QStringLiteral("exponent"));
    EXPECT_TRUE(t.speech->said[0].second);
}

// Starts each test in ALPHA mode with OLD in the register and no entry open yet, so a test can
// tell whether the first character replaces the register or appends to it.
class AlphaEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        t->calc.AlphaReg = QStringLiteral("OLD");
        press(*t, {Key::Alpha});
    }
    // The ALPHA keyboard: A is key code 11, B 12, C 13.
    void letters(std::initializer_list<int> codes) { press(*t, codes); }
    TestMachine t;
};

TEST_F(AlphaEntry, TheAlphaKeyShowsTheRegister) {
    EXPECT_TRUE(t->flag(Flags::Alpha));
    // No cursor follows the text, since turning ALPHA on does not open an entry; the first
    // character does.
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("OLD"));
}

TEST_F(AlphaEntry, FirstCharacterReplacesTheRegisterAndTheNextOnesAppend) {
    letters({11});
    // OLD is gone because this character opens the entry. The next two find it open and are
    // appended.
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("A"));
    EXPECT_TRUE(t->flag(Flags::AlphaEntered));
    letters({12, 13});
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("ABC"));
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("ABC_"));
}

TEST_F(AlphaEntry, TheTwentyFifthCharacterIsRefusedButSpoken) {
    for (int i = 0; i < 24; ++i)
        letters({11 + i % 5});
    // The refusal below is only meaningful if the register is exactly full.
    ASSERT_EQ(t->calc.AlphaReg.size(), 24);
    const QString full = t->calc.AlphaReg;
    t.speech->said.clear();
    letters({12});
    EXPECT_EQ(t->calc.AlphaReg, full);
    // The refused letter is still spoken, unlike a refused EEX, which stays silent.
    ASSERT_EQ(t.speech->said.size(), 1u);
    EXPECT_EQ(t.speech->said[0].first, QStringLiteral("B"));
}

TEST_F(AlphaEntry, BackOnTheLastCharacterLeavesAnOpenEmptyEntry) {
    letters({11, Key::Back});
    EXPECT_TRUE(t->calc.AlphaReg.isEmpty());
    // The entry stays open although the register is empty, so the cursor stands alone and the next
    // letter carries on the same entry. In program mode the last back-arrow closes it instead.
    EXPECT_TRUE(t->sim.bAedit);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("_"));
    letters({12});
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("B"));
}

TEST_F(AlphaEntry, ACharacterClosesANumberEntryKeepingItsText) {
    // SetUp left ALPHA on, where digit keys would enter characters, so it is switched off before
    // the number is keyed.
    press(*t, {Key::Alpha});  // back to the normal keyboard
    keyIn(*t, "12");
    press(*t, {Key::Alpha});
    letters({11});
    EXPECT_FALSE(t->sim.bNedit);
    // The payload is still the keyed text with its plus sign, so closing the entry this way does
    // not rewrite the cell.
    EXPECT_EQ(Cell::payload(t->calc.Stack[X]), QStringLiteral("+12"));
}

TEST(AlphaEntryProgram, CharactersMakeOneQuotedLineThatBackArrowsDrop) {
    TestMachine t;
    press(*t, {Key::Prgm, Key::Alpha, 11, 12, 13});
    // The line has an opening quote and no closing one while it is being keyed. Two back-arrows
    // leave "A; the third takes the A and the quote together and ends the entry.
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("\"ABC"));
    EXPECT_TRUE(t->calc.AlphaReg.isEmpty());  // the register is not touched
    press(*t, {Key::Back, Key::Back});
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("\"A"));
    press(*t, {Key::Back});
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
    EXPECT_FALSE(t->sim.bAedit);
}

// The argument is a character code of the calculator's own set: 126 is sigma there, not the ASCII
// tilde. Lower case is named "small A" so that it can be told by ear from the capital.
TEST(AlphaEntrySpeech, NamesPunctuationAndGlyphs) {
    EXPECT_EQ(Calculator::SpeechName(32), QStringLiteral("space"));
    EXPECT_EQ(Calculator::SpeechName(126), QStringLiteral("sigma"));
    EXPECT_EQ(Calculator::SpeechName(97), QStringLiteral("small A"));
    EXPECT_EQ(Calculator::SpeechName(65), QStringLiteral("A"));
    EXPECT_EQ(Calculator::SpeechName(55), QStringLiteral("7"));
}

}  // namespace
