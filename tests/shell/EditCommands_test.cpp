#include "shell/EditCommands.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/Preferences.h"
#include "core/ProgramLine.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "engine/TypedLine.h"
#include "shell/QtClipboard.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
#include "support/KeyScript.h"
#include "support/MachineDump.h"
#include "support/ProgramMemory.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr int X = VarsCalculator::X, Y = VarsCalculator::Y, Z = VarsCalculator::Z,
              T = VarsCalculator::T;

// The listing of the one program a paste of clip in PRGM mode makes on a
// calculator with an empty memory (none when no line went in).
QStringList pastedInPrgmMode(TestMachine& t, const QString& clip) {
    press(*t, {Key::Prgm});
    t.clipboard->contents = clip;
    EditCommands::MEditPaste(*t);
    const auto& programs = t->calc.userMemory().Prg;
    EXPECT_LE(programs.size(), 1u);
    return programs.empty() ? QStringList() : programs[0]->Listing;
}

struct EditCommandsTest : ::testing::Test {
    TestMachine t;
    RecordingChanges changes{*t};

    void SetUp() override {
        t->calc.Stack = {Cell::number(9), Cell::number(1), Cell::number(2), Cell::number(3),
                         Cell::number(4)};
        t->calc.AlphaReg = "ALPHA";
    }
    Machine& m() { return *t; }
    const QString& stack(int i) { return m().calc.Stack[size_t(i)]; }
    QStringList spoken() const {
        QStringList s;
        for (const auto& [text, interrupt] : t.speech->said) {
            EXPECT_TRUE(interrupt) << text.toStdString();
            s << text;
        }
        return s;
    }
};

TEST_F(EditCommandsTest, PasteTable) {
    const struct {
        const char* name;
        QString clipboard;
        bool handled;
        QString x;  // empty: X untouched
    } cases[] = {
        {"a number", "12.5", false, Cell::number(12.5)},
        {"a number with blanks and grouping", " 1,234.5\n", false, Cell::number(1234.5)},
        {"zero is a number", "0", false, Cell::number(0)},
        {"a comma radix", "-12,5", false, Cell::number(-12.5)},
        {"both marks, the last the radix", "3.110,0000", false, Cell::number(3110)},
        {"a repeated mark groups", "1.234.567", false, Cell::number(1234567)},
        {"an open comma groups as the calculator does", "12,345", false, Cell::number(12345)},
        {"an integer part of 0 never groups", "0,500", false, Cell::number(0.5)},
        {"a date is no number", "16.12.2026", false, Cell::text("16.12.2026")},
        {"blanks group", "1 000,5", false, Cell::number(1000.5)},
        {"groups of two kinds are no number", "-1\u00a0000'000.5", false,
         Cell::text("-1\u00a0000'000.5")},
        {"apostrophes group", "1'000'000.5", false, Cell::number(1000000.5)},
        {"the typeset minus", "\u22125", false, Cell::number(-5)},
        {"a text", "abc", false, Cell::text("abc")},
        {"an error text", "DATA ERROR", false, Cell::text("DATA ERROR")},
        {"a number followed by text", "12abc", false, Cell::text("12abc")},
        {"below the range without an exponent", "0." + QString(330, '0') + "7", false,
         Cell::number(0)},
        {"a text longer than a register keeps", QString(300, QChar(0x263A)), false,
         Cell::text(QString(84, QChar(0x263A)))},  // 252 bytes of UTF-8
        {"separators removed", QString("A") + QChar(0) + "B" + QChar(0x80) + "C", false,
         Cell::text("ABC")},
        {"line feed and Tab a blank, ESC and DEL kept out", "A\nB\tC\x1b[0mD\x7f", false,
         Cell::text("A B C[0mD")},
        {"two lines are never one number", "1.5\n2", false, Cell::text("1.5 2")},
        {"nor with a blank line between", "7\n\n8", false, Cell::text("7  8")},
        {"nor where a blank would group", "1\r\n234", false, Cell::text("1 234")},
        {"nor two cells of a row", "1.5\t2", false, Cell::text("1.5 2")},
        {"line ends and Tabs at the ends go", "\t12.5\r\n\n", false, Cell::number(12.5)},
        {"the calculator's own µ, ∆ (written as it shows), ≠ and ∑ kept",
         QString("A") + QChar(12) + QChar(0x2206) + QChar(29) + "~", false,
         Cell::text(QString("A") + QChar(12) + QChar(13) + QChar(29) + "~")},
        {"empty (or a picture)", "", true, {}},
        {"nothing but control characters", "\n\t\x1b", true, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        t.clipboard->contents = c.clipboard;
        m().calc.bLift = true;
        EXPECT_EQ(EditCommands::MEditPaste(m()), c.handled) << c.name;
        if (c.x.isEmpty()) {
            EXPECT_EQ(stack(X), Cell::number(1)) << c.name;
            EXPECT_EQ(stack(Y), Cell::number(2)) << c.name;
        } else {
            EXPECT_EQ(stack(X), c.x) << c.name;
            EXPECT_EQ(stack(Y), Cell::number(1)) << c.name;  // lifted
            EXPECT_EQ(stack(T), Cell::number(3)) << c.name;
            EXPECT_EQ(m().calc.Stack[0], Cell::number(9)) << c.name;  // LAST X untouched
            EXPECT_TRUE(m().calc.bLift) << c.name;
        }
    }
}

// A pasted number beyond the range is refused as a result is: OUT OF RANGE,
// the stack as it was; while flag 24 is set it stops at the largest
// magnitude.
TEST_F(EditCommandsTest, PasteBeyondTheRange) {
    const struct {
        const char* name;
        QString clipboard;
        bool flag24;
        QString x;  // empty: refused
    } cases[] = {
        {"flag 24 clear", "1.5E+200", false, {}},
        {"flag 24 clear, no exponent", "-" + QString(320, '9'), false, {}},
        {"flag 24 set", "1.5E+200", true, Cell::number(9.999999999e99)},
        {"flag 24 set, negative", "-" + QString(320, '9'), true, Cell::number(-9.999999999e99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m().setFlag(Flags::RangeIgnore, c.flag24);
        t.clipboard->contents = c.clipboard;
        m().calc.bLift = true;
        EXPECT_FALSE(EditCommands::MEditPaste(m()));
        if (c.x.isEmpty()) {
            EXPECT_TRUE(m().flag(Flags::Message));
            EXPECT_EQ(Calculator::DisplayText(m()), QStringLiteral("OUT OF RANGE"));
            EXPECT_EQ(stack(X), Cell::number(1));
            EXPECT_EQ(stack(Y), Cell::number(2));
        } else {
            EXPECT_FALSE(m().flag(Flags::Message));
            EXPECT_EQ(stack(X), c.x);
            EXPECT_EQ(stack(Y), Cell::number(1));
        }
    }
}

// With the comma radix, a number copied from elsewhere is still read as it
// was written; the calculator's flags decide only a mark that could group.
TEST_F(EditCommandsTest, PasteUnderTheCommaRadix) {
    m().setFlag(Flags::DecimalPoint, false);
    const struct {
        const char* clipboard;
        double x;
    } cases[] = {
        {"3,110.0000", 3110}, {"2.5", 2.5},   {"12.345", 12345},   {"12,345", 12.345},
        {"1E3", 1000},        {"0.500", 0.5}, {"1 000,5", 1000.5}, {"\u22125", -5},
    };
    for (const auto& c : cases) {
        t.clipboard->contents = c.clipboard;
        EditCommands::MEditPaste(m());
        EXPECT_EQ(stack(X), Cell::number(c.x)) << c.clipboard;
    }
}

// A mark before exactly three digits that is not the radix is the grouping
// mark of that radix, whether the grouping is shown (flag 29) or not: with
// CF 29, "12,345" is twelve thousand, never 12.345.
TEST_F(EditCommandsTest, TheOtherMarkGroupsWhetherTheGroupingIsShownOrNot) {
    const struct {
        bool point;  // flag 28
        const char* clipboard;
        double x;
    } cases[] = {
        {true, "12,345", 12345},  {true, "1,000", 1000},  {true, "12.345", 12.345},
        {false, "12.345", 12345}, {false, "1.000", 1000}, {false, "12,345", 12.345},
    };
    for (const auto& c : cases) {
        SetUp();
        m().setFlag(Flags::Grouping, false);
        m().setFlag(Flags::DecimalPoint, c.point);
        t.clipboard->contents = c.clipboard;
        EditCommands::MEditPaste(m());
        EXPECT_EQ(stack(X), Cell::number(c.x)) << c.clipboard << (c.point ? " SF 28" : " CF 28");
    }
}

// What Paste put into X is what the next start shows.
TEST_F(EditCommandsTest, APastedTextComesBackWholeAfterSaveAndLoad) {
    t.clipboard->contents = QString(600, 'a') + QString(10, QChar(0xE9));
    EditCommands::MEditPaste(m());
    const QString pasted = stack(X);
    EXPECT_EQ(pasted, Cell::text(QString(252, 'a')));

    TestMachine loaded;
    ASSERT_EQ(t.saveAndLoad(loaded), General::PrefReadResult::Whole);
    EXPECT_EQ(loaded->calc.Stack[X], pasted);
}

TEST_F(EditCommandsTest, PasteAfterClearReplacesX) {
    EditCommands::MEditClear(m());
    t.clipboard->contents = "7";
    EditCommands::MEditPaste(m());
    EXPECT_EQ(stack(X), Cell::number(7));
    EXPECT_EQ(stack(Y), Cell::number(2));
    EXPECT_EQ(stack(Z), Cell::number(3));
}

// ALPHA keeps its 24 characters of a longer paste, and says so as a paste
// into X cut to fit does; one that fits says nothing.
TEST_F(EditCommandsTest, PasteInAlphaMode) {
    m().setFlag(Flags::Alpha, true);
    t.clipboard->contents = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    EXPECT_FALSE(EditCommands::MEditPaste(m()));
    EXPECT_EQ(m().calc.AlphaReg, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(stack(X), Cell::number(1));
    EXPECT_EQ(spoken(),
              (QStringList{"Paste Display to clipboard", "Paste clipboard to Alpha Register"}));
    EXPECT_EQ(
        t.dialogs->messages,
        QStringList{"The ALPHA register keeps 24 characters: the pasted text was cut to fit."});
    t.dialogs->messages.clear();
    t.clipboard->contents = "ABCDEFGHIJKLMNOPQRSTUVWX";
    EditCommands::MEditPaste(m());
    EXPECT_EQ(m().calc.AlphaReg, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
}

// A character of two UTF-16 units that would reach past the 24th place
// stays out whole, not half of it.
TEST_F(EditCommandsTest, APasteIntoAlphaEndsAtAWholeCharacter) {
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    m().setFlag(Flags::Alpha, true);
    t.clipboard->contents = QString(23, 'A') + clef + "B";
    EditCommands::MEditPaste(m());
    EXPECT_EQ(m().calc.AlphaReg, QString(23, 'A'));
    t.clipboard->contents = QString(22, 'A') + clef + "B";
    EditCommands::MEditPaste(m());
    EXPECT_EQ(m().calc.AlphaReg, QString(22, 'A') + clef);
}

// A pasted line feed or Tab would split the text export's ALPHA record: each
// is a blank, which keeps the words apart; the calculator's own characters
// (µ is code 12) stay.
TEST_F(EditCommandsTest, PasteKeepsControlCharactersTheCalculatorLacksOutOfAlpha) {
    m().setFlag(Flags::Alpha, true);
    t.clipboard->contents = QString("LINE 1\nLINE\t2\x1b") + QChar(12);
    EXPECT_FALSE(EditCommands::MEditPaste(m()));
    EXPECT_EQ(m().calc.AlphaReg, QString("LINE 1 LINE 2") + QChar(12));
}

// A text whose lines end in CR alone (an old Mac's, a terminal's) keeps them
// apart in X and in ALPHA, as LF and CRLF do: a CR is never the
// calculator's ∆ there. The ∆ itself goes to the clipboard as the display
// shows it, and comes back as the calculator's own.
TEST_F(EditCommandsTest, ACrEndsALineOfAPasteIntoXOrAlphaAndTheDeltaComesBack) {
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "ALPHA" : "X");
        SetUp();
        m().setFlag(Flags::Alpha, alpha);
        t.clipboard->contents = "1.5\r2\r";
        EditCommands::MEditPaste(m());
        if (alpha)
            EXPECT_EQ(m().calc.AlphaReg, "1.5 2");
        else
            EXPECT_EQ(stack(X), Cell::text("1.5 2"));

        const QString delta = QString("A") + QChar(13) + "B";
        if (alpha)
            m().calc.AlphaReg = delta;
        else
            m().calc.Stack[X] = Cell::text(delta);
        General::ResetCalcState(m());
        EditCommands::MEditCopy(m());
        EXPECT_EQ(t.clipboard->contents, QString("A") + QChar(0x2206) + "B");
        EditCommands::MEditPaste(m());
        EXPECT_EQ(alpha ? m().calc.AlphaReg : stack(X), alpha ? delta : Cell::text(delta));
    }
}

TEST_F(EditCommandsTest, APictureOnTheSystemClipboardIsNoText) {
    Services services;
    services.clipboard = std::make_unique<QtClipboard>();
    Machine machine(std::move(services));
    General::Initialize(machine);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    const QString x = machine.calc.Stack[X];
    EXPECT_TRUE(EditCommands::MEditPaste(machine));
    EXPECT_EQ(machine.calc.Stack[X], x);

    QGuiApplication::clipboard()->setText("2.5");
    EXPECT_FALSE(EditCommands::MEditPaste(machine));
    EXPECT_EQ(machine.calc.Stack[X], Cell::number(2.5));
}

TEST_F(EditCommandsTest, CopyTakesTheDisplayRegister) {
    const struct {
        const char* name;
        QString disp;
        bool message;
        QString copied;
    } cases[] = {
        {"a message", Cell::text("HELLO"), true, "HELLO"},
        {"a number", Cell::number(12.5), false, "+1.250000000E+01"},
        {"an error", "DATA ERROR", true, "DATA ERROR"},
        // What a cold start leaves in the register is not shown: X is.
        {"a calculator just started", "0.0000", false, "+1.000000000E+00"},
    };
    for (const auto& c : cases) {
        m().calc.DispReg = c.disp;
        m().setFlag(Flags::Message, c.message);
        t.clipboard->contents = "old";
        EXPECT_FALSE(EditCommands::MEditCopy(m())) << c.name;
        EXPECT_EQ(t.clipboard->contents, c.copied) << c.name;
        EXPECT_EQ(stack(X), Cell::number(1)) << c.name;
        EXPECT_EQ(m().calc.DispReg, c.disp) << c.name;  // a read: the display stays
        EXPECT_EQ(m().flag(Flags::Message), c.message) << c.name;
    }
    EXPECT_FALSE(EditCommands::MEditCut(m()));
    EXPECT_EQ(spoken(), QStringList(4, "Copy Display to clipboard") << "Cut Display to clipboard");
}

// Copy and Cut take what the display shows after the keys a user pressed;
// Cut then clears what it copied (X, or the ALPHA register) and nothing
// else: a message goes with the reset, X stays.
TEST(EditCommandsKeys, CopyAndCutTakeWhatTheDisplayShows) {
    enum class Cleared { Nothing, X, Alpha };
    using namespace Key;
    const struct {
        const char* name;
        std::initializer_list<int> keys;
        QString copied;
        Cleared cut;
    } cases[] = {
        {"number entry", {D1, D2, D3}, "+1.230000000E+02", Cleared::X},
        {"after RCL", {Rcl, D0, D0}, "+1.670000000E+02", Cleared::X},
        {"after 5 ENTER 7 +", {D5, Enter, D7, Plus}, "+1.200000000E+01", Cleared::X},
        {"ALPHA entry", {Alpha, 11, 12, 13}, "ABC", Cleared::Alpha},
        {"ALPHA after APPEND",
         {Alpha, 11, 12, 13, Alpha, Alpha, Shift, Xeq},
         "ABC",
         Cleared::Alpha},
        {"ALPHA register shown by ALPHA on",
         {Alpha, 11, 12, 13, Alpha, Alpha},
         "ABC",
         Cleared::Alpha},
        {"ALPHA register empty", {Alpha}, "", Cleared::Nothing},
        {"a message (VIEW 00)", {D5, Enter, Shift, RunStop, D0, D0}, "167.0000", Cleared::Nothing},
        {"an error", {D1, Enter, D0, Divide}, "DATA ERROR", Cleared::Nothing},
        {"PRGM mode", {D5, Enter, Prgm}, "00 REG 999", Cleared::Nothing},
    };
    const QString zero = "r" + QString(Cell::kSep) + "+0.0";
    for (const auto& c : cases) {
        // A calculator as the keys leave it, after the command.
        const auto after = [&](bool (*command)(Machine&)) {
            auto t = std::make_unique<TestMachine>();
            Machine& m = **t;
            m.calc.MREG[0] = Cell::number(167);
            press(m, c.keys);
            t->clipboard->contents = "old";
            EXPECT_FALSE(command(m)) << c.name;
            return t;
        };
        const auto copy = after(EditCommands::MEditCopy);
        const auto cut = after(EditCommands::MEditCut);
        EXPECT_EQ(copy->clipboard->contents, c.copied) << c.name;
        EXPECT_EQ(cut->clipboard->contents, c.copied) << c.name;
        // Copy changed nothing: the calculator as the keys left it.
        const VarsCalculator& keyed = (*copy)->calc;
        const VarsCalculator& left = (*cut)->calc;
        EXPECT_EQ(left.Stack[X], c.cut == Cleared::X ? zero : keyed.Stack[X]) << c.name;
        EXPECT_EQ(left.AlphaReg, c.cut == Cleared::Alpha ? "" : keyed.AlphaReg) << c.name;
        // Only X taken disables the stack lift, as CLX does.
        EXPECT_EQ(left.bLift, c.cut == Cleared::X ? false : keyed.bLift) << c.name;
    }
}

// A calculator after keys, with the Edit command run between two groups of
// them when there is one.
std::unique_ptr<TestMachine> keyed(std::initializer_list<int> before, bool (*command)(Machine&),
                                   std::initializer_list<int> after,
                                   const QString& clipboard = {}) {
    auto t = std::make_unique<TestMachine>();
    Machine& m = **t;
    m.calc.MREG[1] = Cell::number(167);
    press(m, before);
    t->clipboard->contents = clipboard;
    if (command) command(m);
    press(m, after);
    return t;
}

// What the user can see or meet next of the state the keys leave, as text.
std::string state(const Machine& m) {
    const VarsCalculator& c = m.calc;
    QStringList s;
    QString flags;
    for (bool f : c.Flag)
        flags += f ? '1' : '0';
    s << "flags " + flags << "alpha " + c.AlphaReg << "display " + Calculator::DisplayText(m);
    for (const QString& cell : c.Stack)
        s << "stack " + cell;
    s << "R01 " + c.MREG[1] << "R05 " + c.MREG[5];
    for (const auto& program : c.userMemory().Prg)
        s << "program " + program->Listing.join(" | ");
    s << QString("pointer %1 %2 %3").arg(c.currMod).arg(c.currPrg).arg(c.currLine);
    s << QString("lift %1 nedit %2 aedit %3").arg(c.bLift).arg(m.sim.bNedit).arg(m.sim.bAedit);
    return s.join('\n').toStdString();
}

// Copy is a read: the keys around it end as if it never happened (the
// entry, the prompt and the line being keyed go on), and the clipboard gets
// the text shown without the entry's cursor.
TEST(EditCommandsKeys, CopyChangesNothing) {
    using namespace Key;
    const struct {
        const char* name;
        std::initializer_list<int> before, after;
        const char* copied;
    } cases[] = {
        {"ALPHA entry (HELLO, then X)", {Alpha, 23, 15, 33, 33, 42}, {64, Alpha}, "HELLO"},
        {"number entry (12, then 3 ENTER)", {D1, D2}, {D3, Enter}, "+1.200000000E+01"},
        {"a PRGM line being keyed (34, then 5)", {Prgm, D3, D4}, {D5, Prgm}, "34"},
        {"an ALPHA line being keyed", {Prgm, Alpha, 11, 12}, {13, Alpha, Prgm}, "\"AB"},
        {"a prompt in PRGM mode (STO 0, then 5)", {Prgm, Sto, D0}, {D5, Prgm}, "STO 0"},
        {"a prompt (STO 0, then 5)", {D7, Enter, D8, Sto, D0}, {D5}, "STO 0"},
        {"a prompt's placeholders", {Rcl}, {D0, D1}, "RCL"},
        {"SHIFT pressed", {D4, Shift}, {Back}, "+4.000000000E+00"},
    };
    for (const auto& c : cases) {
        const auto copied = keyed(c.before, EditCommands::MEditCopy, c.after);
        const auto plain = keyed(c.before, nullptr, c.after);
        EXPECT_EQ(copied->clipboard->contents, c.copied) << c.name;
        EXPECT_EQ(state(**copied), state(**plain)) << c.name;
    }
}

// Cut takes what it copied and leaves the rest as the key that takes the same
// thing would: a message, an error or a prompt goes as under a key that only
// removes it (X and the stack lift stay), X goes as under CLX, the ALPHA
// register as under CLA, a PRGM line being keyed as under back-arrow.
TEST(EditCommandsKeys, CutActsAsTheKeyThatTakesTheSame) {
    using namespace Key;
    const struct {
        const char* name;
        std::initializer_list<int> before, same, after;
    } cases[] = {
        {"a message (8, VIEW 01)", {D8, Shift, RunStop, D0, D1}, {Enter}, {D2, Enter}},
        {"an error", {D8, Enter, D0, Divide}, {Enter}, {D2, Enter}},
        {"a prompt", {D8, Sto}, {Back}, {D2, Enter}},
        {"X", {D8, Enter, D5, Enter}, {Shift, Back}, {D2, Enter}},
        {"a number being keyed", {D8, Enter, D5}, {Back}, {D2, Enter}},
        {"the ALPHA register", {Alpha, 11, 12, Alpha, Alpha}, {Shift, Back}, {13, Alpha}},
        {"a PRGM line being keyed", {Prgm, D3, D4}, {Back, Back}, {D5, Prgm}},
        {"an ALPHA line being keyed", {Prgm, Alpha, 11, 12}, {Back, Back}, {13, Alpha, Prgm}},
        {"the current PRGM line", {Prgm, D3, Enter, D4, Enter}, {Back}, {D5, Prgm}},
    };
    for (const auto& c : cases) {
        const auto cut = keyed(c.before, EditCommands::MEditCut, c.after);
        auto same = std::make_unique<TestMachine>();
        (**same).calc.MREG[1] = Cell::number(167);
        press(**same, c.before);
        press(**same, c.same);
        press(**same, c.after);
        EXPECT_EQ(state(**cut), state(**same)) << c.name;
    }
    // The user's sequence: 8, VIEW 01, Cut, 2 ENTER keeps the 8 in Z.
    const auto viewed = keyed({D8, Shift, RunStop, D0, D1}, EditCommands::MEditCut, {D2, Enter});
    const auto& stack = (*viewed)->calc.Stack;
    EXPECT_EQ(Cell::value(stack[Z]), 8);
    EXPECT_EQ(Cell::value(stack[Y]), 2);
    EXPECT_EQ(viewed->clipboard->contents, "167.0000");
}

// In PRGM mode the program display hides X, the stack and ALPHA: Clear takes
// the line being keyed, Paste keys the clipboard into the program as a
// number or text line (in ALPHA mode onto the ALPHA line being keyed, left
// open), and none of them touches what is hidden.
TEST(EditCommandsKeys, ClearAndPasteInPrgmModeKeyIntoTheProgram) {
    using namespace Key;
    const CLocaleGuard c_locale;
    const struct {
        const char* name;
        bool (*command)(Machine&);
        std::initializer_list<int> before, after;
        QString clipboard;
        QStringList listing;
        QStringList said = {};  // the messages shown
    } cases[] = {
        {"Clear of a number line", EditCommands::MEditClear, {D3, D4}, {D5}, {}, {"5"}},
        {"Clear of an ALPHA line",
         EditCommands::MEditClear,
         {Alpha, 11, 12},
         {13, Alpha},
         {},
         {"\"C"}},
        {"Clear of a prompt", EditCommands::MEditClear, {Sto, D0}, {D5}, {}, {"5"}},
        {"Clear with no line keyed", EditCommands::MEditClear, {}, {D5}, {}, {"5"}},
        {"Paste of a number", EditCommands::MEditPaste, {}, {}, "99", {"99"}},
        {"Paste of a number after a line keyed",
         EditCommands::MEditPaste,
         {D3, D4},
         {D5},
         "-12.5",
         {"34", "-12.5", "5"}},
        {"Paste of a number written otherwise",
         EditCommands::MEditPaste,
         {},
         {},
         " 1,234.5",
         {"1234.5"}},
        {"Paste of a number beyond the range",
         EditCommands::MEditPaste,
         {},
         {},
         "1E300",
         {},
         {"The pasted line did not go in as written:\nLine 1: \"1E300\" was left out: OUT OF "
          "RANGE"}},
        {"Paste of a number below the range", EditCommands::MEditPaste, {}, {}, "1E-300", {"0"}},
        {"Paste of a text", EditCommands::MEditPaste, {}, {}, "\"Radius?", {"\"Radius?"}},
        {"Paste in ALPHA mode", EditCommands::MEditPaste, {Alpha}, {13, Alpha}, "12", {"\"12C"}},
        {"Paste onto an ALPHA line being keyed",
         EditCommands::MEditPaste,
         {Alpha, 11, 12},
         {13, Alpha},
         "XY",
         {"\"ABXYC"}},
        {"Paste onto a full ALPHA line",
         EditCommands::MEditPaste,
         {Alpha, 11, 12},
         {Alpha},
         QString(30, 'Z'),
         {"\"AB" + QString(22, 'Z')},
         {"An ALPHA text line keeps 24 characters: the pasted text was cut to fit."}},
        {"Paste over a prompt", EditCommands::MEditPaste, {Sto, D0}, {}, "7", {"7"}},
    };
    // X..T = 4 3 2 1.
    const std::array<QString, 5> stack = {Cell::number(9), Cell::number(4), Cell::number(3),
                                          Cell::number(2), Cell::number(1)};
    for (const auto& c : cases) {
        TestMachine t;
        Machine& m = *t;
        m.calc.Stack = stack;
        m.calc.AlphaReg = "KEEP";
        press(m, {Prgm});
        press(m, c.before);
        t.clipboard->contents = c.clipboard;
        const bool lift = m.calc.bLift;
        EXPECT_FALSE(c.command(m)) << c.name;
        EXPECT_EQ(m.calc.bLift, lift) << c.name;
        press(m, c.after);
        if (m.flag(Flags::Program)) press(m, {Prgm});
        const auto& programs = m.calc.userMemory().Prg;
        EXPECT_EQ(programs.empty() ? QStringList() : programs[0]->Listing, c.listing) << c.name;
        EXPECT_EQ(m.calc.Stack, stack) << c.name;
        EXPECT_EQ(m.calc.AlphaReg, "KEEP") << c.name;
        EXPECT_EQ(t.dialogs->messages, c.said) << c.name;
    }
}

// A number beyond the range pasted into a program is refused as a keyed one
// is: OUT OF RANGE and no line, or the largest magnitude while flag 24 is set.
TEST(EditCommandsKeys, PasteBeyondTheRangeInPrgmModeFollowsFlag24) {
    const CLocaleGuard c_locale;
    for (const bool ignore : {false, true}) {
        TestMachine t;
        Machine& m = *t;
        m.setFlag(Flags::RangeIgnore, ignore);
        press(m, {Key::Prgm});
        t.clipboard->contents = "-1.5E+200";
        EditCommands::MEditPaste(m);
        const auto& programs = m.calc.userMemory().Prg;
        const QStringList listing = programs.empty() ? QStringList() : programs[0]->Listing;
        if (ignore) {
            EXPECT_EQ(listing, QStringList{"-9.999999999E+99"});
        } else {
            EXPECT_TRUE(listing.isEmpty());
            EXPECT_EQ(Calculator::DisplayText(m), QStringLiteral("OUT OF RANGE"));
        }
    }
}

// In PRGM mode Copy and Cut take the instruction of the line, without its
// number, and Paste keys it back as the line it is: Cut then Paste of each
// line of a keyed program gives the program back as it was, the line
// current again.
TEST(EditCommandsKeys, CutThenPasteOfAProgramLineRestoresIt) {
    using namespace Key;
    const CLocaleGuard c_locale;
    TestMachine t;
    Machine& m = *t;
    press(m, {Prgm, D1, D2, Dot, D5, Shift, 13});                // 12.5, X^2
    press(m, {Sto, D0, D1, Shift, Sto, Alpha, 11, Alpha});       // STO 01, LBL "A"
    press(m, {Xeq, Alpha, 23, 71, 43, Alpha});                   // XEQ "HYP"
    press(m, {Alpha, 23, 15, 33, 33, 42, Alpha});                // ALPHA HELLO
    press(m, {D1, Eex, D5, Sto, Shift, Dot, 64, Dot, D5, Chs});  // 1E5, STO IND ST X, -.5
    press(m, {Prgm, Prgm});
    const QStringList keyed = {"12.5",    "X^2",  "STO 01",    "LBL A", "XEQ\"HYP\"",
                               "\"HELLO", "1E+5", "STO IND X", "-0.5"};
    const QStringList& listing = m.calc.userMemory().Prg.at(0)->Listing;
    ASSERT_EQ(listing, keyed);

    m.calc.currLine = 0;
    EditCommands::MEditCopy(m);
    EXPECT_EQ(t.clipboard->contents, "12.5");
    for (int i = 0; i < keyed.size(); ++i) {
        SCOPED_TRACE(keyed[i].toStdString());
        m.calc.currLine = i;
        EditCommands::MEditCut(m);
        EXPECT_EQ(t.clipboard->contents, keyed[i]);
        EXPECT_EQ(listing.size(), keyed.size() - 1);
        EditCommands::MEditPaste(m);
        EXPECT_EQ(listing, keyed);
        EXPECT_EQ(m.calc.currLine, i);
    }
}

// Cut then Paste in PRGM mode gives the program back as it was, in the same
// record, the pointer on the line again: Cut takes the line as the
// correction key does (the pointer goes back one line), and Paste records it
// after the current line as keyed lines are recorded. A program whose only
// line was cut stays current at its top, so that the line goes back into it
// rather than into a new program. Copy then Paste records a copy after the
// line. A pointer that GTO . left in a plugged module's program leaves the
// module alone: the line cut is the one the display shows.
TEST(EditCommandsKeys, CutThenPasteGivesTheProgramBackAsItWas) {
    using namespace Key;
    const CLocaleGuard c_locale;
    const QString top = QStringLiteral("00 REG ");
    const struct {
        const char* name;
        QStringList lines;      // the current program's, "Sums" in user memory
        int line;               // the pointer's line in it
        bool copy;              // Copy, else Cut
        QString shownAfter;     // what the display shows after Cut or Copy (a prefix)
        QStringList pasted;     // the program after Paste
        int lineAfter;          // the pointer's line after Paste
        bool inModule = false;  // GTO ."SQ" moved the pointer into a module
    } cases[] = {
        {"the only line", {"LBL\"A\""}, 0, false, top, {"LBL\"A\""}, 0},
        {"the first line",
         {"LBL\"A\"", "X^2", "RTN"},
         0,
         false,
         top,
         {"LBL\"A\"", "X^2", "RTN"},
         0},
        {"the last line",
         {"LBL\"A\"", "X^2", "RTN"},
         2,
         false,
         "02 X^2",
         {"LBL\"A\"", "X^2", "RTN"},
         2},
        {"a line after a label",
         {"LBL\"A\"", "X^2", "RTN"},
         1,
         false,
         "01 LBL\"A\"",
         {"LBL\"A\"", "X^2", "RTN"},
         1},
        {"Copy of the only line", {"X^2"}, 0, true, "01 X^2", {"X^2", "X^2"}, 1},
        {"Copy of a line",
         {"LBL\"A\"", "X^2", "RTN"},
         1,
         true,
         "02 X^2",
         {"LBL\"A\"", "X^2", "X^2", "RTN"},
         2},
        {"the pointer in a module",
         {"LBL\"A\"", "SIN"},
         0,
         false,
         top,
         {"LBL\"A\"", "SIN"},
         0,
         true},
    };
    const QStringList moduleLines = {"LBL\"SQ\"", "X^2", "RTN"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        Machine& m = *t;
        addCurrentProgram(m, c.lines, c.line).Name = "Sums";
        const ProgramPtr after = addProgram(m, 0, {"LBL\"B\"", "COS"});
        const ProgramPtr module = addProgram(m, 1, moduleLines);
        const auto& programs = m.calc.userMemory().Prg;
        const ProgramPtr program = programs.at(0);
        press(m, {Prgm});
        if (c.inModule) {
            press(m, {Shift, Rcl, Dot, Alpha, 53 /* S */, 51 /* Q */, Alpha});
            ASSERT_EQ(m.calc.currMod, 1);
        }
        ASSERT_EQ(Calculator::DisplayText(m).mid(3), ProgramLine::instruction(c.lines.at(c.line)));

        if (c.copy)
            EditCommands::MEditCopy(m);
        else
            EditCommands::MEditCut(m);
        EXPECT_TRUE(Calculator::DisplayText(m).startsWith(c.shownAfter))
            << Calculator::DisplayText(m).toStdString();
        EditCommands::MEditPaste(m);
        ASSERT_EQ(programs.size(), 2u);
        EXPECT_EQ(programs[0], program);
        EXPECT_EQ(programs[1], after);
        EXPECT_EQ(program->Name, "Sums");
        EXPECT_EQ(program->Listing, c.pasted);
        EXPECT_EQ(after->Listing, QStringList({"LBL\"B\"", "COS"}));
        EXPECT_EQ(module->Listing, moduleLines);
        EXPECT_EQ(m.calc.currMod, 0);
        EXPECT_EQ(m.calc.currPrg, 0);
        EXPECT_EQ(m.calc.currLine, c.lineAfter);
    }
}

// PRGM, a number keyed with three decimals, then Cut or Copy and Paste: the
// same line comes back in each state of flags 28 (the radix) and 29 (the
// grouping), whichever decimal mark number entry writes (the locale's). The
// clipboard's text carries the calculator's radix, so that it reads back as
// the user's own text does, and the line goes whole beside it.
TEST(EditCommandsKeys, ANumberLineComesBackThroughTheClipboardInEveryMarkState) {
    using namespace Key;
    enum class How { CutWhileKeyed, CutStored, CopyStored };
    const struct {
        const char* name;
        std::initializer_list<int> keys;
        const char* keyed;  // with "." for the mark number entry writes
    } numbers[] = {
        {"12,345", {D1, D2, Dot, D3, D4, D5}, "12.345"},
        {"1,250", {D1, Dot, D2, D5, D0}, "1.250"},
    };
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const LocaleGuard guard(locale);
        const QChar entryMark = locale.decimalPoint().at(0);
        for (const bool point : {true, false}) {
            for (const bool grouping : {true, false}) {
                for (const auto& n : numbers) {
                    for (const How how : {How::CutWhileKeyed, How::CutStored, How::CopyStored}) {
                        SCOPED_TRACE(QString("%1, flag 28 %2, flag 29 %3, %4, how %5")
                                         .arg(locale.name())
                                         .arg(point)
                                         .arg(grouping)
                                         .arg(n.name)
                                         .arg(int(how))
                                         .toStdString());
                        TestMachine t;
                        Machine& m = *t;
                        press(m, {Shift, point ? D7 : D8, D2, D8});  // SF or CF 28
                        press(m, {Shift, grouping ? D7 : D8, D2, D9});
                        press(m, {Prgm});
                        press(m, n.keys);
                        if (how != How::CutWhileKeyed) press(m, {Prgm, Prgm});
                        const QString keyed = QString(n.keyed).replace('.', entryMark);
                        QStringList expected{keyed};
                        if (how == How::CutWhileKeyed) expected.clear();
                        // The program the line was keyed into: Cut of its
                        // only line keeps it, for the paste.
                        const auto listing = [&m] {
                            const auto& programs = m.calc.userMemory().Prg;
                            return programs.empty() ? QStringList() : programs.back()->Listing;
                        };
                        ASSERT_EQ(listing(), expected);
                        if (how == How::CopyStored)
                            EditCommands::MEditCopy(m);
                        else
                            EditCommands::MEditCut(m);
                        EXPECT_EQ(t.clipboard->contents,
                                  QString(n.keyed).replace('.', point ? '.' : ','));
                        EditCommands::MEditPaste(m);
                        expected =
                            how == How::CopyStored ? QStringList{keyed, keyed} : QStringList{keyed};
                        EXPECT_EQ(listing(), expected);
                        // The text alone, as another application hands it
                        // back, reads as the same line.
                        t.clipboard->lines.reset();
                        EditCommands::MEditPaste(m);
                        expected << keyed;
                        EXPECT_EQ(listing(), expected);
                    }
                }
            }
        }
    }
}

// A line cut or copied goes whole: its comment comes back with it, and so
// does its number after the user changed the radix before pasting it.
TEST(EditCommandsKeys, APastedLineComesBackWithItsCommentAndUnderOtherMarks) {
    using namespace Key;
    const CLocaleGuard c_locale;
    TestMachine t;
    Machine& m = *t;
    const QStringList lines = {
        "LBL\"A\"",
        withComment("STO 01", "the rate"),
        withComment("12.345", "three decimals"),
        withComment("ROM RB:SR(2) = SR(1)\rSR(1) = SR(1) * 2", "doubles X"),
        withComment("\"HELLO", ""),
        "RTN",
    };
    addCurrentProgram(m, lines);
    press(m, {Prgm});
    const QStringList& listing = m.calc.userMemory().Prg.at(0)->Listing;
    for (int i = 1; i < lines.size() - 1; ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        m.calc.currLine = i;
        EditCommands::MEditCut(m);
        EXPECT_EQ(t.clipboard->contents, ProgramLine::instruction(lines[i]).toString());
        ASSERT_EQ(listing.size(), lines.size() - 1);
        EditCommands::MEditPaste(m);
        EXPECT_EQ(listing, lines);
        EditCommands::MEditCopy(m);
        EditCommands::MEditPaste(m);
        EXPECT_EQ(listing.value(i + 1), lines[i]);
        EditCommands::MEditCut(m);
        EXPECT_EQ(listing, lines);
    }

    // Copied under the point radix, pasted after CF 28.
    m.calc.currLine = 2;
    EditCommands::MEditCopy(m);
    EXPECT_EQ(t.clipboard->contents, "12.345");
    press(m, {Prgm, Shift, D8, D2, D8, Prgm});
    ASSERT_FALSE(m.flag(Flags::DecimalPoint));
    EditCommands::MEditPaste(m);
    EXPECT_EQ(listing.value(3), withComment("12.345", "three decimals"));

    // A line another program put there keeps no separator it should not
    // hold.
    t.clipboard->setProgramLines("X^2",
                                 {"X^2" + QString(Cell::kSep) + QChar(0) + "a" + QChar(0) + "b"});
    EditCommands::MEditPaste(m);
    EXPECT_EQ(listing.value(4), withComment("X^2", "ab"));

    // Rows the program editor copied come back each with its comment.
    t.clipboard->setProgramLines("RCL 01\nX^2",
                                 {withComment("RCL 01", "the rate"), withComment("X^2", "")});
    EditCommands::MEditPaste(m);
    EXPECT_EQ(listing.mid(5, 2),
              QStringList({withComment("RCL 01", "the rate"), withComment("X^2", "")}));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
}

// Through the system clipboard: a commented line cut and pasted comes back
// whole; a text another application put there after it is typed, and brings
// no comment.
TEST(EditCommandsKeys, TheSystemClipboardCarriesAProgramLineWhole) {
    const CLocaleGuard c_locale;
    Services services;
    services.clipboard = std::make_unique<QtClipboard>();
    Machine m(std::move(services));
    General::Initialize(m);
    const QStringList lines = {"LBL\"A\"", withComment("STO 01", "the rate"), "RTN"};
    addCurrentProgram(m, lines, 1);
    press(m, {Key::Prgm});
    const QStringList& listing = m.calc.userMemory().Prg.at(0)->Listing;
    EditCommands::MEditCut(m);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "STO 01");
    EditCommands::MEditPaste(m);
    EXPECT_EQ(listing, lines);

    QGuiApplication::clipboard()->setText("rcl 02");
    EditCommands::MEditPaste(m);
    EXPECT_EQ(listing.value(2), "RCL 02");

    // Several lines, as the program editor copies its rows, go whole too.
    const QStringList rows = {withComment("STO 01", "the rate"), withComment("X^2", "")};
    m.clipboard().setProgramLines("STO 01\nX^2", rows);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "STO 01\nX^2");
    EXPECT_EQ(m.clipboard().programLines(), rows);
    EditCommands::MEditPaste(m);
    EXPECT_EQ(listing.mid(3, 2), rows);
    QGuiApplication::clipboard()->setText("STO 01\nX^2");
    EXPECT_EQ(m.clipboard().programLines(), std::nullopt);
}

// A text from elsewhere pasted in PRGM mode becomes the line its keys make:
// a number as number entry keys it, a function with its operand as the
// prompt takes it and the function records it; a text no key sequence makes
// a line of is left out (nullptr).
TEST(EditCommandsKeys, PasteInPrgmModeKeysTheLineTheTextsKeysMake) {
    const CLocaleGuard c_locale;
    const struct {
        const char* clipboard;
        const char* line;
    } cases[] = {
        {"1E5", "1E+5"},
        {"007", "007"},
        {" -2.5E-3 ", "-2.5E-3"},
        {"12345678901", "1.23456789E+10"},
        {"sin", "SIN"},
        {"STO ST X", "STO X"},
        {"STO X", "STO X"},
        {"rcl ind 07", "RCL IND 07"},
        {"ST+ 05", "ST+ 05"},
        {"TONE IND Z", "TONE IND Z"},
        {"FIX 4", "FIX 4"},
        {"LBL \"A\"", "LBL\"A\""},  // the global label A, typed in ALPHA
        {"LBL \"HYP\"", "LBL\"HYP\""},
        {"XEQ \"A\"", "XEQ\"A\""},
        {"rcl z", "RCL Z"},
        {"GTO ABC", "GTO\"ABC\""},      // a name without its quotes
        {"LBL \"Untitled\"", nullptr},  // longer than the seven characters the prompt keeps
        {"GTO.", nullptr},              // GTO and the point, waiting for digits
        {"STO IND05", nullptr},         // IND is a word of its own
        {"STO", nullptr},
        {"STO 012", nullptr},
        {"STO 1", nullptr},
        {"SIN 5", nullptr},
        {"LBL \"ABC", nullptr},
        {"HELLO", nullptr},
        {"1.2.3", nullptr},
        {"\"ABC", "\"ABC"},
        {"STO X X X X X X X X X X X X X X X X X X X X", nullptr},
    };
    for (const auto& c : cases) {
        TestMachine t;
        EXPECT_EQ(pastedInPrgmMode(t, QString::fromUtf8(c.clipboard)),
                  c.line ? QStringList{QString::fromUtf8(c.line)} : QStringList())
            << c.clipboard;
    }
}

// Each line of a pasted text is a program line of its own, whichever line
// end ends it. A line no key makes, a number beyond the range among them,
// is left out and named with its line in the text. A script row a text editor wrote with LF
// for its line breaks is the one script row it was.
TEST(EditCommandsKeys, PasteInPrgmModeKeysEachLineOfTheTextAsALineOfItsOwn) {
    const CLocaleGuard c_locale;
    const QString lead = "Some pasted lines did not go in as written:\n";
    const struct {
        const char* name;
        const char* clipboard;
        QStringList lines;
        QString named;  // empty: no message
    } cases[] = {
        {"LF", "RCL 01\nX^2", {"RCL 01", "X^2"}, {}},
        {"CRLF", "STO 01\r\nRCL 02", {"STO 01", "RCL 02"}, {}},
        {"CR, blank lines and line ends at the ends", "\n1.5\r\r\n 2 \n", {"1.5", "2"}, {}},
        {"lines no key makes",
         "RCL 01\nSTO\n\n1E\nSIN",
         {"RCL 01", "SIN"},
         lead + "Line 2: \"STO\" was left out: " +
             Calculator::FaultText("STO", Calculator::LineFault::NoOperand) +
             "\nLine 4: \"1E\" was left out: Not a number as the calculator's keys enter it"},
        {"a number beyond the range",
         "1E200\n5",
         {"5"},
         lead + "Line 1: \"1E200\" was left out: OUT OF RANGE"},
        {"a script row with LF for CR",
         "LBL \"DBL\"\nROM RB:SR(2) = SR(1)\nIf SR(1) > 0 Then\n\n  SR(1) = SR(1) * 2\nEnd If\n"
         "X^2\n",
         {"LBL\"DBL\"", "ROM RB:SR(2) = SR(1)\rIf SR(1) > 0 Then\r\r  SR(1) = SR(1) * 2\rEnd If",
          "X^2"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        EXPECT_EQ(pastedInPrgmMode(t, QString::fromUtf8(c.clipboard)), c.lines);
        EXPECT_EQ(t.dialogs->messages, c.named.isEmpty() ? QStringList() : QStringList{c.named});
    }

    // What an ALPHA text line cannot hold is no line the keys make: left out,
    // and said, also of a line pasted alone.
    const QString thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    {
        TestMachine t;
        EXPECT_EQ(pastedInPrgmMode(t, "\"" + thirty), QStringList());
        EXPECT_EQ(t.dialogs->messages,
                  QStringList{"The pasted line did not go in as written:\nLine 1: \"\"" + thirty +
                              "\" was left out: An ALPHA text line holds 24 characters"});
    }

    // A paste of many lines names every line left out, however many.
    {
        TestMachine t;
        QStringList lines;
        for (int i = 1; i <= 1000; ++i)
            lines << (i % 7 == 0 ? QStringLiteral("FOO") : QStringLiteral("SIN"));
        EXPECT_EQ(pastedInPrgmMode(t, lines.join('\n')).size(), 1000 - 142);
        ASSERT_EQ(t.dialogs->messages.size(), 1);
        const QString named = t.dialogs->messages[0];
        EXPECT_EQ(named.count(QStringLiteral("\" was left out: FOO names no function")), 142);
        EXPECT_TRUE(named.contains(QStringLiteral("Line 994: \"FOO\"")));
    }

    // The script row runs as it was written.
    TestMachine t;
    Machine& m = *t;
    pastedInPrgmMode(t, cases[5].clipboard);
    press(m, {Key::Prgm});
    m.calc.Stack[X] = Cell::number(3);
    m.calc.Sequence = "XEQ \"DBL\"";
    EXPECT_EQ(Calculator::XEQ(m, true), 0);
    runToEnd(*t.clock, m);
    EXPECT_EQ(m.calc.errCode, 0);
    EXPECT_EQ(Cell::value(m.calc.Stack[X]), 36.0);
}

// While a program runs, the commands that write leave its stack, ALPHA and
// memory alone; Copy still reads the display.
TEST_F(EditCommandsTest, WhileAProgramRunsOnlyCopyActs) {
    m().sim.bRun = true;
    m().calc.DispReg = Cell::text("RUNNING");
    t.clipboard->contents = "5";
    const std::string before = dumpMachine(m(), t.settings).toStdString();
    EXPECT_FALSE(EditCommands::MEditClear(m()));
    EXPECT_FALSE(EditCommands::MEditCut(m()));
    EXPECT_FALSE(EditCommands::MEditPaste(m()));
    EXPECT_FALSE(EditCommands::MEditReset(m(), t.settings));
    EXPECT_EQ(dumpMachine(m(), t.settings).toStdString(), before);
    EXPECT_EQ(t.clipboard->contents, "5");
    EXPECT_TRUE(m().sim.bRun);
    EditCommands::MEditCopy(m());
    EXPECT_EQ(t.clipboard->contents, "RUNNING");
}

TEST_F(EditCommandsTest, ClearTakesAlphaOrX) {
    for (bool alpha : {true, false}) {
        SetUp();
        m().setFlag(Flags::Alpha, alpha);
        EXPECT_FALSE(EditCommands::MEditClear(m()));
        EXPECT_EQ(m().calc.AlphaReg, alpha ? "" : "ALPHA");
        EXPECT_EQ(stack(X), alpha ? Cell::number(1) : "r" + QString(Cell::kSep) + "+0.0");
        EXPECT_EQ(m().flag(Flags::Alpha), alpha);
        EXPECT_FALSE(m().calc.bLift);
    }
    EXPECT_EQ(spoken(), (QStringList{"Clear Alpha Register", "Clear Stack X"}));
}

TEST_F(EditCommandsTest, ResetIsAColdStartShowingMemoryLost) {
    m().sim.Scale = 120;
    m().sim.bLayOut = true;
    t.settings.FontSize = 20;
    t.settings.WCoord[0] = 300;
    m().calc.userMemory().Prg.push_back(std::make_shared<ProgramClass>());
    EXPECT_FALSE(EditCommands::MEditReset(m(), t.settings));
    EXPECT_TRUE(m().flag(Flags::Message));
    EXPECT_EQ(m().calc.DispReg, Cell::text("MEMORY LOST"));
    EXPECT_EQ(Calculator::DisplayText(m()), "MEMORY LOST");
    EXPECT_TRUE(m().calc.userMemory().Prg.empty());
    EXPECT_EQ(stack(X), Cell::zero());
    EXPECT_EQ(m().sim.Scale, 75);
    EXPECT_FALSE(m().sim.bLayOut);
    EXPECT_EQ(t.settings.FontSize, 12);
    EXPECT_EQ(t.settings.WCoord[0], 300);
    changes.flush();
    EXPECT_EQ(changes.count(Aspect::FaceShape), 1);  // the face follows the new scale
    EXPECT_EQ(spoken(), QStringList{"Reset Calculator"});

    // Spoken only while speech was on before the reset.
    t.speech->said.clear();
    m().setFlag(Flags::Speech, false);
    EditCommands::MEditReset(m(), t.settings);
    EXPECT_TRUE(t.speech->said.empty());
    EXPECT_TRUE(m().flag(Flags::Speech));
}

}  // namespace
