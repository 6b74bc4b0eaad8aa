/*
 * Checks how the engine reports an error and how it resets the calculator. A test puts the machine
 * into a known state, by writing its fields and flags or, in the last test, by pressing keys, then
 * calls General::ErrorMsg or General::ResetCalcState and reads the same machine back. The fixture
 * is built anew for each test and holds the machine, a face view that counts its calls and a
 * recorder of change notices. The view takes no part until a test passes it to setView, and the
 * recorder is flushed before its notices are read.
 */
#include "engine/Errors.h"
#include "core/Cell.h"
#include "core/FaceView.h"
#include "core/Flags.h"
#include "core/Timer.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

// Counts calls instead of drawing, so a test can require exactly one redraw and notice a doubled
// one as well as a missing one.
struct CountingView : FaceView {
    int display = 0;
    int keys = 0;
    void displayChanged() override { ++display; }
    void keysChanged() override { ++keys; }
};

class Errors : public ::testing::Test {
  protected:
    // The body runs after all members are initialized, so m is already bound although it is
    // declared further down. The tests expect their tape lines with Printer set and PrinterEnable
    // clear.
    Errors() {
        m.setFlag(Flags::Printer, true);
        m.setFlag(Flags::PrinterEnable, false);
    }
    // An empty tape gives an empty string, so a missing line fails the comparison instead of
    // calling back() on an empty container.
    QString lastTapeLine() const {
        return m.tape.rows().empty() ? QString() : m.tape.rows().back().left;
    }
    // Declared before the machine, so it outlives it.
    CountingView view;
    // The order of these members matters: m refers into t, and changes is built from m, so both
    // must come after t.
    TestMachine t;
    Machine& m = *t;
    // The notices the memory viewer and the menus follow.
    RecordingChanges changes{m};
};

}  // namespace

TEST_F(Errors, ReportShowsPrintsAndStopsTheRun) {
    m.sim.bRun = true;
    m.calc.errCode = 7;
    General::ErrorMsg(m);
    EXPECT_EQ(m.calc.DispReg, "OUT OF RANGE");
    EXPECT_EQ(lastTapeLine(), "!Error: 7 OUT OF RANGE");
    EXPECT_TRUE(m.flag(Flags::Message));
    EXPECT_FALSE(m.sim.bRun);
    EXPECT_EQ(m.calc.errCode, 0);
}

TEST_F(Errors, EveryCodeHasItsText) {
    const char* texts[] = {"ALPHA DATA", "DATA ERROR",   "MEMORY LOST", "NONEXISTENT", "NULL",
                           "PRIVATE",    "OUT OF RANGE", "PACKING",     "TRY AGAIN",   "YES",
                           "NO",         "RAM",          "ROM"};
    // Codes start at 1 and the array at 0, so code 7 is compared with texts[6], OUT OF RANGE.
    // ErrorMsg leaves errCode at 0, which is why each pass sets it again.
    for (int code = 1; code <= 13; ++code) {
        m.calc.errCode = code;
        General::ErrorMsg(m);
        EXPECT_EQ(m.calc.DispReg, texts[code - 1]);
        EXPECT_EQ(lastTapeLine(), QStringLiteral("!Error: %1 %2").arg(code).arg(texts[code - 1]));
    }
}

TEST_F(Errors, UnknownCodeKeepsTheDisplay) {
    m.calc.DispReg = QStringLiteral("OLD");
    // 99 lies outside the thirteen known codes. The tape line ends with whatever the display
    // holds, here OLD, and the code is still cleared.
    m.calc.errCode = 99;
    General::ErrorMsg(m);
    EXPECT_EQ(m.calc.DispReg, "OLD");
    EXPECT_EQ(lastTapeLine(), "!Error: 99 OLD");
    EXPECT_EQ(m.calc.errCode, 0);
}

TEST_F(Errors, ErrorIgnoreAbsorbsOneError) {
    m.sim.bRun = true;
    // The flag works once: the call that finds it set clears it, empties the display and the
    // pending sequence, and lets the run go on. The tape still gets a line, but without code or
    // text.
    m.setFlag(Flags::ErrorIgnore, true);
    m.calc.Sequence = QStringLiteral("STO 01");
    m.calc.DispReg = QStringLiteral("X");
    m.calc.errCode = 2;
    General::ErrorMsg(m);
    EXPECT_FALSE(m.flag(Flags::ErrorIgnore));
    EXPECT_EQ(lastTapeLine(), "Error Overrun");
    EXPECT_EQ(m.calc.DispReg, "");
    EXPECT_EQ(m.calc.Sequence, "");
    EXPECT_FALSE(m.flag(Flags::Message));
    EXPECT_TRUE(m.sim.bRun);
    EXPECT_EQ(m.calc.errCode, 0);

    // The next one is reported again.
    m.calc.errCode = 2;
    // bRun is still true from the absorbed error, so finding it false afterwards shows that this
    // second call stopped the run.
    General::ErrorMsg(m);
    EXPECT_EQ(m.calc.DispReg, "DATA ERROR");
    EXPECT_FALSE(m.sim.bRun);
}

TEST_F(Errors, ResetCancelsTransientStateOnly) {
    m.setView(&view);
    // These flags must all be cleared by the reset. The same list is checked after the call, so a
    // flag added here has to be added there too.
    for (int f : {30, 31, 32, 33, 34, 45, 46, 47, 50, 51, 54})
        m.setFlag(f, true);
    // These three modes are set to show that they survive; a reset that cleared every flag would
    // fail here.
    m.setFlag(Flags::Program, true);
    m.setFlag(Flags::Alpha, true);
    m.setFlag(Flags::ErrorIgnore, true);
    m.sim.bNedit = m.sim.bAedit = true;
    m.sim.bRun = true;
    m.sim.KeyState = 3;
    m.sim.state = 2;
    m.calc.bLift = false;
    m.calc.errCode = 4;
    m.calc.Sequence = QStringLiteral("STO __");
    m.calc.DispReg = Cell::text("MSG");
    // Stack and ALPHA register hold the user's data, so the reset must leave them alone while it
    // empties the display beside them.
    m.calc.Stack[1] = Cell::number(5);
    m.calc.AlphaReg = QStringLiteral("AB");
    // Both timers repeat, so they would stay active unless the reset stops them.
    m.sim.TCatalog->start(200, Timer::Mode::Multiple);
    m.sim.TScroll->start(100, Timer::Mode::Multiple);

    General::ResetCalcState(m);

    for (int f : {30, 31, 32, 33, 34, 45, 46, 47, 50, 51, 54})
        EXPECT_FALSE(m.flag(f)) << f;
    EXPECT_TRUE(m.flag(Flags::Program));
    EXPECT_TRUE(m.flag(Flags::Alpha));
    EXPECT_TRUE(m.flag(Flags::ErrorIgnore));
    EXPECT_FALSE(m.sim.bNedit);
    EXPECT_FALSE(m.sim.bAedit);
    EXPECT_TRUE(m.sim.bRun);
    EXPECT_EQ(m.sim.KeyState, 0);
    EXPECT_EQ(m.sim.state, 0);
    EXPECT_TRUE(m.calc.bLift);
    EXPECT_EQ(m.calc.errCode, 0);
    EXPECT_EQ(m.calc.Sequence, "");
    EXPECT_EQ(m.calc.DispReg, "");
    EXPECT_EQ(m.calc.Stack[1], Cell::number(5));
    EXPECT_EQ(m.calc.AlphaReg, "AB");
    EXPECT_FALSE(m.sim.TCatalog->isActive());
    EXPECT_FALSE(m.sim.TScroll->isActive());
    changes.flush();
    EXPECT_EQ(changes.count(MachineChanges::kCalculatorState), 1);
    EXPECT_EQ(view.keys, 1);
    EXPECT_EQ(view.display, 1);
}

// The reset redraws as every other display change does: the open memory
// viewer follows, the shown text is remembered, and in PRGM mode a pointer
// past the program's end comes back onto its last line.
TEST_F(Errors, ResetRedrawsThroughTheDisplay) {
    m.setView(&view);
    auto program = std::make_shared<ProgramClass>();
    program->Listing = QStringList{"LBL 01", "STOP"};
    m.calc.userMemory().Prg.push_back(program);
    m.calc.currMod = 0;
    m.calc.currPrg = m.calc.userMemory().lastPrg();
    // Lines count from 0 here: the two-line program ends at index 1, so 5 is past the end and the
    // redraw must bring it back to 1.
    m.calc.currLine = 5;
    m.setFlag(Flags::Program, true);
    m.calc.DispReg = Cell::text("MSG");
    // Starts equal to the shown text, so an empty PrevDisp afterwards can only come from the
    // reset's redraw.
    m.calc.PrevDisp = m.calc.DispReg;

    General::ResetCalcState(m);

    EXPECT_EQ(m.calc.currLine, 1);
    EXPECT_EQ(m.calc.PrevDisp, "");
    changes.flush();
    // Stops the test on any other count, because the next line indexes the first notice. Display
    // and calculator state arrive together in that single notice.
    ASSERT_EQ(changes.notices.size(), 1u);
    EXPECT_TRUE(changes.notices[0] & Aspect::Display);
    EXPECT_EQ(changes.count(MachineChanges::kCalculatorState), 1);

    // Switched off, the face goes dark and the menus are still rebuilt.
    m.sim.bOFF = true;
    // The second reset takes the view's counters from 1 to 2, so the face is told of the change
    // even when switched off.
    General::ResetCalcState(m);
    EXPECT_EQ(view.display, 2);
    EXPECT_EQ(view.keys, 2);
    changes.flush();
    EXPECT_EQ(changes.count(MachineChanges::kCalculatorState), 2);
}

// setView is not called here, so the reset runs with no face attached and must still clear the
// sequence.
TEST_F(Errors, ResetWorksWithoutAFace) {
    m.calc.Sequence = QStringLiteral("X");
    General::ResetCalcState(m);
    EXPECT_EQ(m.calc.Sequence, "");
}

// What every command's reset meets in PRGM mode (the memory viewer's changes,
// an end from outside): a number or ALPHA text being keyed becomes its line,
// and the next key begins a line of its own; an operand prompt holds no line
// and is cancelled.
TEST_F(Errors, ResetRecordsTheLineBeingKeyed) {
    // Named because three rows share it. Copying an initializer_list does not copy its elements,
    // so this variable has to outlive the rows.
    const std::initializer_list<int> numberLine = {Key::D5, Key::Enter};
    // Each row gives the keys before the reset, the listing it must leave, the keys pressed next
    // and the lines they add. In the ALPHA row the next keys start with 11 and no ALPHA key, since
    // ALPHA mode outlives the reset: 11 types A, and the ALPHA key then closes the text.
    const struct {
        const char* row;
        std::initializer_list<int> keys;
        QStringList listing;
        std::initializer_list<int> next;
        QStringList nextLines;
    } rows[] = {
        {"a number", {Key::D3, Key::D4}, {"34"}, numberLine, {"5", "ENTER^"}},
        {"a number and its exponent",
         {Key::D3, Key::Eex, Key::D4, Key::Chs},
         {"3E-4"},
         numberLine,
         {"5", "ENTER^"}},
        {"an ALPHA text", {Key::Alpha, 11, 12}, {"\"AB"}, {11, Key::Alpha}, {"\"A"}},
        {"an operand prompt", {Key::Sto, Key::D0}, {}, numberLine, {"5", "ENTER^"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        // Hides the fixture's t on purpose: every row starts on a fresh machine, so no listing
        // carries over to the next.
        TestMachine t;
        press(*t, {Key::Prgm});
        press(*t, row.keys);
        General::ResetCalcState(*t);
        const auto& programs = t->calc.userMemory().Prg;
        // The operand row records nothing, so there may be no program at all and Prg[0] cannot be
        // read unguarded. After the next keys each row has lines, and the check below indexes it
        // directly.
        EXPECT_EQ(programs.empty() ? QStringList() : programs[0]->Listing, row.listing);
        EXPECT_FALSE(t->sim.bNedit || t->sim.bAedit || t->flag(Flags::Prompt));
        press(*t, row.next);
        EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing, row.listing + row.nextLines);
    }
}
