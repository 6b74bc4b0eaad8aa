/*
 * Checks how the display text is chosen and what a refresh does with it. DisplayText goes through
 * an ordered set of rules: a text cell in DispReg, a flagged message, the program line, an open
 * number entry, the ALPHA register and finally X. Display is the step with effects: it corrects
 * the line pointer, calls the view, remembers what was shown in PrevDisp and raises a change
 * notice. The tests set flags and registers directly, without keys, so that the rules can be tried
 * separately.
 */
#include "engine/Display.h"
#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/NumberFormat.h"
#include "support/EngineFakes.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

constexpr int X = VarsCalculator::X;

TEST(DisplayText, TheFirstRuleThatAppliesWins) {
    // Separates the fields of a cell. One row below builds a text cell by hand with three fields
    // to show that only the second is displayed, and another has the bare tag, which gives an
    // empty display instead of falling through to X.
    const QChar sep = Cell::kSep;
    struct Case {
        const char* name;
        // Both members are functions: setUp changes the machine, and expected is worked out from
        // that same machine afterwards, so formatted numbers follow its settings.
        std::function<void(Machine&)> setUp;
        std::function<QString(const Machine&)> expected;
    };
    const Case cases[] = {
        {"text_cell_payload",
         [](Machine& m) {
             m.calc.DispReg = Cell::text("STO __");
             // Message and Program would each pick another text; setting both shows that a text
             // cell comes before them.
             m.setFlag(Flags::Message, true);
             m.setFlag(Flags::Program, true);
         },
         [](const Machine&) { return QStringLiteral("STO __"); }},
        {"text_cell_second_field_only",
         [sep](Machine& m) { m.calc.DispReg = QStringLiteral("tA") + sep + "B" + sep + "C"; },
         [](const Machine&) { return QStringLiteral("B"); }},
        {"bare_tag_is_empty", [](Machine& m) { m.calc.DispReg = QStringLiteral("t"); },
         [](const Machine&) { return QString(); }},
        {"message_as_it_stands",
         [](Machine& m) {
             m.calc.DispReg = QStringLiteral("TRY AGAIN");
             // This flag is what lets untagged text through. The last row stores untagged text
             // without it, and X is shown instead.
             m.setFlag(Flags::Message, true);
         },
         [](const Machine&) { return QStringLiteral("TRY AGAIN"); }},
        {"program_top", [](Machine& m) { m.setFlag(Flags::Program, true); },
         [](const Machine& m) { return Calculator::ProgramTopText(m); }},
        {"number_entry",
         [](Machine& m) {
             m.sim.bNedit = true;
             // ALPHA is on as well, so this row also fixes that an open number entry comes before
             // the ALPHA register.
             m.setFlag(Flags::Alpha, true);
             m.calc.Stack[X] = QStringLiteral("r") + Cell::kSep + "+12";
         },
         [](const Machine& m) { return General::EditNumPrep(m, m.calc.Stack[X]); }},
        {"alpha_register",
         [](Machine& m) {
             m.setFlag(Flags::Alpha, true);
             m.calc.AlphaReg = QStringLiteral("ABC");
         },
         [](const Machine&) { return QStringLiteral("ABC"); }},
        {"alpha_entry_cursor",
         [](Machine& m) {
             m.setFlag(Flags::Alpha, true);
             // The open entry adds the underscore cursor; the row before has the same register
             // without it.
             m.sim.bAedit = true;
             m.calc.AlphaReg = QStringLiteral("ABC");
         },
         [](const Machine&) { return QStringLiteral("ABC_"); }},
        {"x_number", [](Machine& m) { m.calc.Stack[X] = Cell::number(3); },
         [](const Machine& m) { return General::FNum(m, 3, false); }},
        {"x_text", [](Machine& m) { m.calc.Stack[X] = Cell::text("HELLO"); },
         [](const Machine&) { return QStringLiteral("HELLO"); }},
        {"untagged_text_without_message_shows_x",
         [](Machine& m) {
             m.calc.DispReg = QStringLiteral("0.0000");
             m.calc.Stack[X] = Cell::text("X");
         },
         [](const Machine&) { return QStringLiteral("X"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        // DispReg is consulted first, so anything left in it could hide the rule under test.
        t->calc.DispReg.clear();
        c.setUp(*t);
        EXPECT_EQ(Calculator::DisplayText(*t), c.expected(*t));
    }
}

TEST(DisplayText, ProgramLinesAreNumberedFromOneWithoutComments) {
    TestMachine t;
    // The text after the null character is the line's comment and must not reach the display. The
    // number shown is currLine plus one, with two digits: index 0 gives 01.
    addCurrentProgram(*t, {QStringLiteral("LBL\"A\"") + QChar(0) + "start", QStringLiteral("SIN")});
    t->setFlag(Flags::Program, true);
    t->calc.DispReg.clear();
    t->calc.currLine = 0;
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("01 LBL\"A\""));
    t->calc.currLine = 1;
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("02 SIN"));
}

// The free count has at least two digits and its sign, as every "00 REG"
// text writes it; more lines than the memory holds leave it negative.
TEST(DisplayText, TheFreeCountKeepsTwoDigitsWhenOverdrawn) {
    TestMachine t;
    t->setFlag(Flags::Program, true);
    t->calc.DispReg.clear();
    // The free count is read before the program goes in, so the program has six lines more than
    // that count. The result is -5, not -6, as the next check pins down.
    addCurrentProgram(*t, QStringList(General::AvailablePrgMem(*t) + 6, QStringLiteral("SIN")));
    // -1 stands before the first line and selects the "00 REG" text.
    t->calc.currLine = -1;
    EXPECT_EQ(General::AvailablePrgMem(*t), -5);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("00 REG -05"));
}

TEST(Display, PullsAPointerBeyondTheLastLineBack) {
    TestMachine t;
    addCurrentProgram(*t, {QStringLiteral("LBL\"A\""), QStringLiteral("SIN")});
    t->setFlag(Flags::Program, true);
    t->calc.DispReg.clear();
    // Two lines have indexes 0 and 1, so 7 is clamped to 1, shown as 02. The text is already right
    // before Display writes the corrected pointer back.
    t->calc.currLine = 7;
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("02 SIN"));
    Calculator::Display(*t);
    EXPECT_EQ(t->calc.currLine, 1);

    TestMachine u;
    addCurrentProgram(*u, {});
    u->setFlag(Flags::Program, true);
    u->calc.DispReg.clear();
    // With no lines even index 0 is too far, and the pointer falls back to -1, the top of the
    // program.
    u->calc.currLine = 0;
    Calculator::Display(*u);
    EXPECT_EQ(u->calc.currLine, -1);
    EXPECT_EQ(Calculator::DisplayText(*u), Calculator::ProgramTopText(*u));
}

TEST(Display, RefreshesFaceViewerAndMenusWhileOn) {
    TestMachine t;
    RecordingView view;
    RecordingChanges changes(*t);
    t->setView(&view);
    t->calc.DispReg = Cell::text("HELLO");
    Calculator::Display(*t);
    EXPECT_EQ(view.displays, 1);
    EXPECT_EQ(t->calc.PrevDisp, t->calc.DispReg);
    // The viewer and the menus follow the notice: the whole state, once.
    changes.flush();
    ASSERT_EQ(changes.notices.size(), 1u);
    // Compared as a whole mask, so a missing aspect fails as surely as an extra one.
    EXPECT_EQ(changes.notices[0], Aspect::Display | MachineChanges::kCalculatorState);

    // Switched off, the machine still calls the view, but PrevDisp keeps the last text shown and
    // no second notice is raised.
    t->sim.bOFF = true;
    t->calc.DispReg = Cell::text("OTHER");
    Calculator::Display(*t);
    EXPECT_EQ(view.displays, 2);  // the face hides the display
    EXPECT_EQ(t->calc.PrevDisp, Cell::text("HELLO"));
    changes.flush();
    EXPECT_EQ(changes.notices.size(), 1u);
}

}  // namespace
