// Keys typed at a usual pace for a name, two a second, through the key path
// on the manual clock. What the user composes (a number, an ALPHA text, an
// operand prompt) never starts a scroll, so no key typed into it is lost. A
// line wider than the display (a message of AVIEW or VIEW, the ALPHA register
// ALPHA mode shows, a PROMPT's question, a text in X) scrolls, and a key
// stops it and acts, as it acts on a line that fits.
#include "core/Cell.h"
#include "core/Machine.h"
#include "engine/Catalog.h"
#include "engine/Display.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kA = 11, kB = 12, kC = 13, kD = 14, kE = 15, kF = 21, kG = 22;
constexpr int kI = 24, kM = 34, kO = 42, kP = 43, kR = 52, kT = 54, kV = 62, kW = 63, kX = 64;
constexpr int kLn = 15, kSst = 35;
const std::vector<int> kAtoG = {kA, kB, kC, kD, kE, kF, kG};

// Each key held a quarter of a second, the next pressed a quarter later.
void typeAtPace(TestMachine& t, const std::vector<int>& keys) {
    for (int code : keys) {
        keyDown(*t, code);
        t.clock->advance(250);
        keyUp(*t, code);
        t.clock->advance(250);
    }
}

void runToStop(TestMachine& t) {
    while (t->sim.TRun->isActive())
        t.clock->advance(10);
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Decimal decimalAt(TestMachine& t, int level) {
    return Cell::decimal(t->calc.Stack[size_t(level)]);
}

QStringList listing(TestMachine& t) {
    const auto& programs = t->calc.userMemory().Prg;
    return programs.empty() ? QStringList() : programs[0]->Listing;
}

// In PRGM mode each of these is wider than the display while it is keyed
// (01 XEQ"ABCDEFG_, 01 STO IND 1_); the ENTER after it is the next line.
TEST(TypingPace, ProgramLinesKeyedAtPaceAreKeptWhole) {
    const struct {
        const char* row;
        std::vector<int> keys;
        QString line;
    } rows[] = {
        {"XEQ", std::vector<int>{Key::Xeq, Key::Alpha} + kAtoG + std::vector<int>{Key::Alpha},
         "XEQ\"ABCDEFG\""},
        {"LBL",
         std::vector<int>{Key::Shift, Key::Sto, Key::Alpha} + kAtoG + std::vector<int>{Key::Alpha},
         "LBL\"ABCDEFG\""},
        {"GTO",
         std::vector<int>{Key::Shift, Key::Rcl, Key::Alpha} + kAtoG + std::vector<int>{Key::Alpha},
         "GTO\"ABCDEFG\""},
        {"STO IND", {Key::Sto, Key::Shift, Key::D1, Key::D2}, "STO IND 12"},
        {"STO IND ST", {Key::Sto, Key::Shift, Key::Dot, kX}, "STO IND X"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        TestMachine t;
        typeAtPace(t, std::vector<int>{Key::Prgm} + row.keys + std::vector<int>{Key::Enter});
        EXPECT_EQ(listing(t), (QStringList{row.line, "ENTER^"}));
        EXPECT_FALSE(t->flag(Flags::Prompt));
        EXPECT_FALSE(t->flag(Flags::Alpha));
    }
}

// ASN"PROMPT" _ is wider than the display: SHIFT, the key, and USER after
// it all act.
TEST(TypingPace, AsnTakesTheShiftedHalfAndUserComesOn) {
    TestMachine t;
    typeAtPace(t, {Key::Shift, Key::Xeq, Key::Alpha, kP, kR, kO, kM, kP, kT, Key::Alpha, Key::Shift,
                   kLn, Key::User});
    const QChar nul(0);
    EXPECT_EQ((*t->calc.userMemory().Ovl[0]->ASN)[4],
              QString(nul) + nul + "PROMPT" + nul + "PROMPT");
    EXPECT_TRUE(t->flag(Flags::User));
}

// XEQ "AVIEW" of 20 letters, or VIEW of a register holding as many, shows a
// message wider than the display: it scrolls at its pace, and 5 typed while
// it waits, while it moves or after it has stopped starts an entry, as after
// the AVIEW of a short text (in ALPHA mode the key's letter starts a text).
TEST(TypingPace, AWideMessageTakesTheKeyAsAShortOneDoes) {
    const std::vector<int> view = {Key::Xeq, Key::Alpha, kV, kI, kE, kW, Key::Alpha};
    const std::vector<int> aview = {Key::Xeq, Key::Alpha, kA, kV, kI, kE, kW, Key::Alpha};
    const std::vector<int> twenty = kAtoG + kAtoG + std::vector<int>{kA, kB, kC, kD, kE, kF};
    const struct {
        const char* row;
        std::vector<int> keys;
        bool wide;
        const char* then;
    } rows[] = {
        {"AVIEW, 5 letters", std::vector<int>{Key::Alpha, kA, kB, kC, kD, kE, Key::Alpha} + aview,
         false, "5_"},
        {"AVIEW, 20 letters",
         std::vector<int>{Key::Alpha} + twenty + std::vector<int>{Key::Alpha} + aview, true, "5_"},
        {"VIEW 00", view + std::vector<int>{Key::D0, Key::D0}, true, "5_"},
        {"SHIFT R/S in ALPHA mode",
         std::vector<int>{Key::Alpha} + twenty +
             std::vector<int>{Key::Alpha, Key::Alpha, Key::Shift, Key::RunStop},
         true, "W_"},
    };
    for (const auto& row : rows) {
        for (int after : {300, 1000, 2000, 4000}) {
            SCOPED_TRACE(std::string(row.row) + ", 5 after " + std::to_string(after) + " ms");
            TestMachine t;
            t->calc.MREG[0] = Cell::text("ABCDEFGABCDEFGABCDEF");
            typeAtPace(t, row.keys);
            ASSERT_TRUE(t->calc.DispReg.startsWith(QLatin1Char('t')));
            ASSERT_EQ(Calculator::DisplayOverhang(*t) > 0, row.wide);
            t.clock->advance(after);
            typeAtPace(t, {Key::D5});
            EXPECT_FALSE(Calculator::ScrollUnderWay(*t));
            EXPECT_EQ(Calculator::DisplayText(*t).trimmed(), row.then);
        }
    }
}

// The ALPHA register ALPHA mode shows (ALPHA on, or ASTO in ALPHA mode) is
// the user's own text: it scrolls so it can be read, but the next key typed
// at pace stops the scroll and acts.
TEST(TypingPace, KeysTypedOverTheAlphaRegisterShownAllAct) {
    const std::vector<int> letters = {kA, kB, kC, kD, kE, kF, kG, 23, 24, 25, 32, 33,
                                      34, 41, 42, 43, 51, 52, 53, kT, 61, 62, 63, kX};
    const struct {
        const char* row;
        int count;
        std::vector<int> shows;
    } rows[] = {
        {"ALPHA off and on, 14 letters", 14, {Key::Alpha, Key::Alpha}},
        {"ALPHA off and on, 24 letters", 24, {Key::Alpha, Key::Alpha}},
        {"ASTO, 24 letters", 24, {Key::Shift, Key::Sto, Key::D0, Key::D1}},
    };
    const QString text = "ABCDEFGHIJKLMNOPQRSTUVWX";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        TestMachine t;
        typeAtPace(t, std::vector<int>{Key::Alpha} +
                          std::vector<int>(letters.begin(), letters.begin() + row.count) +
                          row.shows);
        EXPECT_TRUE(t->flag(Flags::Scrolling));
        typeAtPace(t, {Key::Alpha, Key::D5, Key::Enter});
        EXPECT_EQ(t->calc.AlphaReg, text.left(row.count));
        EXPECT_FALSE(t->flag(Flags::Alpha));
        EXPECT_EQ(Cell::decimal(t->calc.Stack[VarsCalculator::X]), Decimal(5));
        EXPECT_EQ(Cell::decimal(t->calc.Stack[VarsCalculator::Y]), Decimal(5));
    }
}

// A program's PROMPT with a long text, answered at once and quickly: the keys
// typed before the message began to move act, and no scroll is left to take
// the next one.
TEST(TypingPace, AQuickAnswerToAPromptKeepsEveryKey) {
    TestMachine t;
    addCurrentProgram(*t, {"LBL\"Q\"", "\"ABCDEFGHIJKLMN\"", "PROMPT", "END"}, 0);
    keyDown(*t, Key::RunStop);
    keyUp(*t, Key::RunStop);
    runToStop(t);
    ASSERT_TRUE(t->sim.ScrollPending);
    for (int i = 0; i < 2; ++i) {
        keyDown(*t, Key::D5);
        t.clock->advance(100);
        keyUp(*t, Key::D5);
        t.clock->advance(150);
    }
    EXPECT_FALSE(t->flag(Flags::Scrolling));
    EXPECT_EQ(Calculator::DisplayText(*t).trimmed(), "55_");
}

// A program's PROMPT is answered the same whether its text fits the display
// or is wide enough to scroll, and whenever the first key comes: before the
// text moves, while it moves, or near its end.
TEST(TypingPace, AWidePromptTakesTheWholeAnswer) {
    const struct {
        const char* row;
        QString text;
        int after;
    } rows[] = {
        {"fits, 0.3 s", "R=?", 300},
        {"wide, 0.3 s", "ENTER THE RADIUS", 300},
        {"wide, 0.8 s", "ENTER THE RADIUS", 800},
        {"wide, 2 s", "ENTER THE RADIUS", 2000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        TestMachine t;
        addCurrentProgram(*t, {"LBL\"P\"", "\"" + row.text + "\"", "PROMPT", "X^2", "RTN"}, 0);
        keyDown(*t, Key::RunStop);
        keyUp(*t, Key::RunStop);
        runToStop(t);
        ASSERT_EQ(Calculator::DisplayText(*t), row.text);
        t.clock->advance(row.after);
        if (row.text.size() > 12) {
            ASSERT_TRUE(Calculator::ScrollUnderWay(*t));
        }
        typeAtPace(t, {Key::D2, Key::D5, Key::RunStop});
        runToStop(t);
        EXPECT_EQ(decimalAt(t, VarsCalculator::X), Decimal(625));
    }
}

// A text in X wider than the display scrolls again after every function that
// shows X; keys typed over it 0.4 s apart all act, as over a short one.
// (Once the text has scrolled to its end, ENTER starts it again.)
TEST(TypingPace, KeysTypedOverAWideTextInXAllAct) {
    TestMachine t;
    const QString text = Cell::text("ABCDEFGHIJKLMNOPQRSTUVW");
    t->calc.MREG[0] = text;
    typeAtPace(t, {Key::Rcl, Key::D0, Key::D0});
    ASSERT_GT(Calculator::DisplayOverhang(*t), 0);
    while (Calculator::ScrollUnderWay(*t))
        t.clock->advance(100);
    for (int code : {Key::Enter, Key::D7, Key::D8}) {
        keyDown(*t, code);
        t.clock->advance(100);
        keyUp(*t, code);
        t.clock->advance(300);
    }
    EXPECT_EQ(decimalAt(t, VarsCalculator::X), Decimal(78));
    EXPECT_EQ(t->calc.Stack[VarsCalculator::Y], text);
    EXPECT_EQ(decimalAt(t, VarsCalculator::Z), Decimal(0));
}

// In PRGM mode the line SST brings up may scroll, but it is the program being
// keyed: the key pressed while it moves stops it and acts.
TEST(TypingPace, AWideProgramLineTakesTheNextKey) {
    TestMachine t;
    addCurrentProgram(*t, {"LBL\"A\"", "XEQ\"ABCDEFG\"", "END"}, 0);
    typeAtPace(t, {Key::Prgm, kSst});
    EXPECT_TRUE(t->flag(Flags::Scrolling));
    typeAtPace(t, {Key::Enter});
    EXPECT_EQ(listing(t), (QStringList{"LBL\"A\"", "XEQ\"ABCDEFG\"", "ENTER^", "END"}));
    EXPECT_FALSE(t->flag(Flags::Scrolling));
}

}  // namespace
