#include "shell/EditCommands.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/Preferences.h"
#include "engine/Display.h"
#include "shell/QtClipboard.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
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
        {"line feed, Tab, ESC and DEL kept out", "A\nB\tC\x1b[0mD\x7f", false,
         Cell::text("ABC[0mD")},
        {"the calculator's own µ, ∆, ≠ and ∑ kept",
         QString("A") + QChar(12) + QChar(13) + QChar(29) + "~", false,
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

TEST_F(EditCommandsTest, PasteInAlphaMode) {
    m().setFlag(Flags::Alpha, true);
    t.clipboard->contents = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    EXPECT_FALSE(EditCommands::MEditPaste(m()));
    EXPECT_EQ(m().calc.AlphaReg, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(stack(X), Cell::number(1));
    EXPECT_EQ(spoken(),
              (QStringList{"Paste Display to clipboard", "Paste clipboard to Alpha Register"}));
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

// A pasted line feed or Tab would split the text export's ALPHA record; the
// calculator's own characters (∆ is code 13) stay.
TEST_F(EditCommandsTest, PasteKeepsControlCharactersTheCalculatorLacksOutOfAlpha) {
    m().setFlag(Flags::Alpha, true);
    t.clipboard->contents = QString("LINE 1\nLINE\t2\x1b") + QChar(13) + QChar(12);
    EXPECT_FALSE(EditCommands::MEditPaste(m()));
    EXPECT_EQ(m().calc.AlphaReg, QString("LINE 1LINE2") + QChar(13) + QChar(12));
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
        EXPECT_TRUE(m().calc.DispReg.isEmpty()) << c.name;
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
        const VarsCalculator& copied = (*copy)->calc;
        const VarsCalculator& left = (*cut)->calc;
        // Copy keeps what it copied (an open number entry closed to it).
        if (c.cut == Cleared::X) {
            EXPECT_EQ(Cell::payload(copied.Stack[X]), c.copied) << c.name;
        } else if (c.cut == Cleared::Alpha) {
            EXPECT_EQ(copied.AlphaReg, c.copied) << c.name;
        }
        EXPECT_EQ(left.Stack[X], c.cut == Cleared::X ? zero : copied.Stack[X]) << c.name;
        EXPECT_EQ(left.AlphaReg, c.cut == Cleared::Alpha ? "" : copied.AlphaReg) << c.name;
        EXPECT_FALSE(left.bLift) << c.name;
    }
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
