#include "shell/SelectMenus.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "engine/RunSupport.h"
#include "shell/AppActions.h"
#include "shell/StartedApp.h"
#include "support/FileSamples.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// user memory: programs A and B, its USER overlay (renamed) and Keys;
// module 1 "Games": no program, the overlay Pad; module 2 "Math": the
// program Solve, no overlay. The pointer on B, the overlay Keys.
void fill(Machine& m) {
    General::Initialize(m);
    m.calc.CModules.resize(1);
    addProgram(m, 0, {})->Name = QStringLiteral("A");
    addProgram(m, 0, {})->Name = QStringLiteral("B");
    m.calc.userMemory().Ovl[0]->Name = QStringLiteral("Renamed");
    auto keys = std::make_shared<OverlayClass>();
    keys->Name = QStringLiteral("Keys");
    m.calc.userMemory().Ovl.push_back(keys);
    auto games = std::make_shared<ModuleClass>();
    games->Name = QStringLiteral("Games");
    auto pad = std::make_shared<OverlayClass>();
    pad->Name = QStringLiteral("Pad");
    games->Ovl.push_back(pad);
    m.calc.CModules.push_back(games);
    addProgram(m, 2, {})->Name = QStringLiteral("Solve");
    m.calc.CModules[2]->Name = QStringLiteral("Math");
    setPointer(m, 0, 1, 0);
    General::UseOverlay(m, 0, 1);
}

int field(const char* tag, int i) {
    return QString::fromLatin1(tag).split(QLatin1Char('@')).value(i).toInt();
}

QStringList rows(const std::vector<SelectMenus::Entry>& entries) {
    QStringList l;
    for (const auto& e : entries)
        l << e.caption + QLatin1Char('|') + e.tag + (e.checked ? QStringLiteral("|x") : QString());
    return l;
}

// A single step into a call, abandoned: the program chosen in a menu and run
// from there ends at its own RTN, as after a GTO keyed to it, and does not go
// back into the call the step made.
TEST(SelectMenus, ARunFromAChosenProgramNeverReturnsIntoACallItDidNotMake) {
    constexpr int kSst = 35, kGto = 34;  // GTO is shifted RCL
    constexpr int kD = 14, kP = 43;
    const struct {
        const char* name;
        void (*choose)(Machine&);
    } cases[] = {
        {"Select Program: the program the step went into",
         [](Machine& m) { SelectMenus::chooseProgram(m, u"0@0"); }},
        // Program memory's first program is the called one.
        {"Select Module: another, then program memory",
         [](Machine& m) {
             SelectMenus::chooseModule(m, u"1");
             SelectMenus::chooseModule(m, u"0");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        General::Initialize(*t);
        addProgram(*t, 0, {"LBL\"PC\"", "5", "RTN"});
        addProgram(*t, 0, {"LBL\"PD\"", "XEQ\"PC\"", "100", "END"});
        auto other = std::make_shared<ModuleClass>();
        other->Name = QStringLiteral("Other");
        t->calc.CModules.push_back(other);
        addProgram(*t, 1, {"LBL\"PX\"", "END"});
        // GTO "PD", two single steps: into PC through PD's XEQ.
        press(*t, {Key::Shift, kGto, Key::Alpha, kP, kD, Key::Alpha, kSst, kSst});
        ASSERT_EQ(t->calc.currPrg, 0);
        c.choose(*t);
        press(*t, {Key::RunStop});
        runToEnd(*t.clock, *t);
        EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::X]), 5);
        EXPECT_EQ(t->calc.currPrg, 0);
    }
}

struct SelectTest : StartedApp {
    // The entries of a Select submenu as a screen reader reads them, each
    // with "|x" when it reads ticked.
    QStringList read(MenuId submenu) {
        QStringList names;
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(bar().menu(submenu));
        EXPECT_NE(menu, nullptr);
        if (!menu) return names;
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* entry = menu->child(i);
            const bool checked = entry->state().checked;
            names << entry->text(QAccessible::Name) + (checked ? QStringLiteral("|x") : QString());
        }
        return names;
    }
    // The entries read ticked, without their indent.
    QStringList ticked(MenuId submenu) {
        QStringList names;
        for (const QString& entry : read(submenu))
            if (entry.endsWith(QStringLiteral("|x"))) names << entry.chopped(2).trimmed();
        return names;
    }
    // A screen reader's press of the entry of that caption.
    void press(MenuId submenu, const QString& caption) {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(bar().menu(submenu));
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* entry = menu->child(i);
            if (entry->text(QAccessible::Name).trimmed() != caption) continue;
            entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
        ADD_FAILURE() << "no entry " << caption.toStdString();
    }
};

}  // namespace

TEST(SelectMenus, EntriesFollowProgramMemory) {
    TestMachine t;
    fill(*t);
    EXPECT_EQ(
        rows(SelectMenus::programs(*t)),
        QStringList({"Program Memory|", "    A|0@0", "    B|0@1|x", "Math|", "    Solve|2@0"}));
    EXPECT_EQ(rows(SelectMenus::overlays(*t)),
              QStringList({"Program Memory|", "    USER Assign|0@0", "    Keys|0@1|x", "Games|",
                           "    Pad|1@0"}));
    EXPECT_EQ(rows(SelectMenus::modules(*t)),
              QStringList({"Program Memory|0|x", "Games|1", "Math|2"}));

    // Pointers naming nothing mark nothing; the overlay marked is the one
    // the keys use, whatever the pointer says.
    const struct {
        const char* name;
        int mod, prg;
    } none[] = {{"no module", -1, 1}, {"beyond the lists", 0, 2}, {"none", 0, -1}};
    for (const auto& c : none) {
        setPointer(*t, c.mod, c.prg, 0);
        for (const auto& e : SelectMenus::programs(*t))
            EXPECT_FALSE(e.checked) << c.name << " " << e.caption.toStdString();
        EXPECT_EQ(rows(SelectMenus::overlays(*t))[2], "    Keys|0@1|x") << c.name;
    }
    setPointer(*t, -1, 0, 0);
    for (const auto& e : SelectMenus::modules(*t))
        EXPECT_FALSE(e.checked);

    // Without programs Select Program is empty; user memory is always a module.
    General::Initialize(*t);
    t->calc.CModules.resize(1);
    EXPECT_TRUE(SelectMenus::programs(*t).empty());
    EXPECT_EQ(rows(SelectMenus::overlays(*t)),
              QStringList({"Program Memory|", "    USER Assign|0@0|x"}));
    EXPECT_EQ(rows(SelectMenus::modules(*t)), QStringList({"Program Memory|0|x"}));
}

TEST(SelectMenus, ChoosingMovesThePointerOrTheOverlay) {
    const struct {
        const char* name;
        void (*choose)(Machine&, QStringView);
        const char* tag;
        int mod, prg, line, ovl;
        bool user;
    } cases[] = {
        {"a program of another module", SelectMenus::chooseProgram, "2@0", 2, 0, 0, 1, false},
        {"the current program", SelectMenus::chooseProgram, "0@1", 0, 1, 0, 1, false},
        {"a header", SelectMenus::chooseProgram, "", 0, 1, 5, 1, false},
        {"a program gone", SelectMenus::chooseProgram, "2@4", 0, 1, 5, 1, false},
        {"a module gone", SelectMenus::chooseProgram, "7@0", 0, 1, 5, 1, false},
        {"an overlay of user memory", SelectMenus::chooseOverlay, "0@0", 0, 1, 5, 0, true},
        // The program pointer stays where it is.
        {"an overlay of another module", SelectMenus::chooseOverlay, "1@0", 0, 1, 5, 0, true},
        {"an overlay header", SelectMenus::chooseOverlay, "", 0, 1, 5, 1, false},
        {"an overlay gone", SelectMenus::chooseOverlay, "1@3", 0, 1, 5, 1, false},
        {"another module", SelectMenus::chooseModule, "2", 2, 0, 0, 1, false},
        {"a module without programs", SelectMenus::chooseModule, "1", 1, 0, 0, 1, false},
        {"the current module", SelectMenus::chooseModule, "0", 0, 1, 5, 1, false},
        {"a module tag gone", SelectMenus::chooseModule, "9", 0, 1, 5, 1, false},
        {"a negative module", SelectMenus::chooseModule, "-1", 0, 1, 5, 1, false},
    };
    for (const auto& c : cases) {
        TestMachine t;
        fill(*t);
        t->calc.currLine = 5;
        const AsnArray before = t->sim.USERASN;
        c.choose(*t, QString::fromLatin1(c.tag));
        const VarsCalculator& v = t->calc;
        EXPECT_EQ(v.currMod, c.mod) << c.name;
        EXPECT_EQ(v.currPrg, c.prg) << c.name;
        EXPECT_EQ(v.currLine, c.line) << c.name;
        EXPECT_EQ(v.currOvl, c.ovl) << c.name;
        EXPECT_EQ(t->flag(Flags::User), c.user) << c.name;
        if (c.user) {
            // The overlay's own array, not a copy.
            EXPECT_EQ(t->sim.USERASN,
                      v.CModules[size_t(field(c.tag, 0))]->Ovl[size_t(v.currOvl)]->ASN)
                << c.name;
        } else {
            EXPECT_EQ(t->sim.USERASN, before) << c.name;
        }
    }
}

TEST_F(SelectTest, TheSubmenusHoldTheirEntriesAndTheirItemsRunTheChoice) {
    fill(m());
    QMenu* programs = bar().menu(MenuId::MPrgSelect);
    ASSERT_NE(programs, nullptr);
    // Made, the submenus list what is there, before anyone opens them.
    EXPECT_EQ(captions(programs->actions()),
              QStringList({"Program Memory", "    A", "    B", "Math", "    Solve"}));
    EXPECT_EQ(captions(bar().menu(MenuId::MModSelect)->actions()),
              QStringList({"Program Memory", "Games", "Math"}));
    for (int i = 0; i < 5; ++i) {
        const QAction* a = programs->actions()[i];
        EXPECT_EQ(a->objectName(), "MPrograms");
        EXPECT_EQ(AppActions::indexOf(a), i);
        EXPECT_EQ(a->isChecked(), i == 2) << i;
    }
    EXPECT_FALSE(programs->actions()[0]->isCheckable());  // a header
    EXPECT_EQ(programs->actions()[4]->data().toString(), "2@0");

    // A number being keyed in: choosing a header still closes it.
    setPointer(m(), 0, 1, 3);
    Calculator::ButDown(m(), KeyTable::indexOfCode(72));
    Calculator::ButUp(m(), KeyTable::indexOfCode(72));
    ASSERT_TRUE(m().sim.bNedit);
    choose(MenuId::MPrograms, 3);
    EXPECT_FALSE(m().sim.bNedit);
    EXPECT_EQ(m().calc.currLine, 3);

    choose(MenuId::MPrograms, 4);
    EXPECT_EQ(m().calc.currMod, 2);
    EXPECT_EQ(m().calc.currPrg, 0);
    EXPECT_EQ(m().calc.currLine, 0);
    // The check mark moves at the next opening.
    emit programs->aboutToShow();
    EXPECT_TRUE(item(MenuId::MPrograms, 4)->isChecked());
    EXPECT_FALSE(item(MenuId::MPrograms, 2)->isChecked());

    emit bar().menu(MenuId::MOvlSelect)->aboutToShow();
    choose(MenuId::MOverlays, 4);  // Pad, of Games
    EXPECT_EQ(m().calc.currMod, 2);
    EXPECT_EQ(m().calc.currOvlMod, 1);
    EXPECT_EQ(m().calc.currOvl, 0);
    EXPECT_EQ(m().sim.USERASN, m().calc.CModules[1]->Ovl[0]->ASN);
    EXPECT_TRUE(m().flag(Flags::User));
    emit bar().menu(MenuId::MOvlSelect)->aboutToShow();
    EXPECT_TRUE(item(MenuId::MOverlays, 4)->isChecked());
    EXPECT_FALSE(item(MenuId::MOverlays, 1)->isChecked());

    choose(MenuId::MModules, 0);
    EXPECT_EQ(m().calc.currMod, 0);
    EXPECT_EQ(m().calc.currPrg, 0);
    EXPECT_EQ(m().sim.USERASN, m().calc.CModules[1]->Ovl[0]->ASN);
}

// The overlay checked is the one whose assignments the keys use: plugging a
// module or loading an overlay moves the pointer but makes no overlay
// active, so the mark stays until the user chooses another overlay.
TEST_F(SelectTest, TheOverlayMarkStaysWithTheAssignmentsTheKeysUse) {
    QTemporaryDir dir;
    const auto saved = [&](const QString& name, auto write) {
        TestMachine writer;
        writer.dialogs->files = {dir.filePath(name)};
        EXPECT_EQ(write(*writer), FileResult::Done);
        return dir.filePath(name);
    };
    const QString module = saved("plug.azt", [](Machine& w) {
        return FileSamples::module(QStringLiteral("PLUG"))->ModuleFile(w, true, false);
    });
    const QString overlay = saved("loaded.ozt", [](Machine& w) {
        return FileSamples::overlay(QStringLiteral("LOADED"))->OverlayFile(w, true, false);
    });
    ASSERT_TRUE(QFile::copy(module, dir.filePath("copy.azt")));
    const auto checked = [&] {
        QMenu* select = bar().menu(MenuId::MOvlSelect);
        emit select->aboutToShow();
        QStringList list;
        for (const QAction* a : select->actions())
            if (a->isChecked()) list << a->text().trimmed();
        return list;
    };
    ASSERT_EQ(checked(), QStringList{"USER Assign"});

    f.dialogs->files = {module};
    choose(MenuId::MModLoad);
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    EXPECT_EQ(m().calc.currMod, 1);
    EXPECT_EQ(checked(), QStringList{"USER Assign"}) << "the keys still use it";

    // Chosen, the module's overlay is the keys' and carries the mark.
    choose(MenuId::MOverlays, 3);  // PLUG, then Survey keys
    EXPECT_EQ(m().sim.USERASN, m().calc.CModules[1]->Ovl[0]->ASN);
    EXPECT_EQ(checked(), QStringList{"Survey keys"});

    f.dialogs->files = {dir.filePath("copy.azt")};
    choose(MenuId::MModLoad);
    EXPECT_EQ(m().calc.currMod, 2);
    EXPECT_EQ(checked(), QStringList{"Survey keys"});
    f.dialogs->files = {overlay};
    choose(MenuId::MOvlLoad);
    EXPECT_EQ(m().calc.userMemory().Ovl.size(), 2u);  // loaded, not active
    EXPECT_EQ(checked(), QStringList{"Survey keys"});
}

// Emptied, Select Program is disabled and never opens to be rebuilt: its old
// entries go at once, so that a screen reader does not find them.
TEST_F(SelectTest, AnEmptiedSelectProgramKeepsNoOldEntries) {
    fill(m());
    QMenu* programs = bar().menu(MenuId::MPrgSelect);
    emit programs->aboutToShow();
    QAccessibleInterface* select = QAccessible::queryAccessibleInterface(programs);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->childCount(), 5);

    choose(MenuId::MModClearAll);
    EXPECT_TRUE(item(MenuId::MPrgSelect)->isEnabled()) << "A and B are left";
    choose(MenuId::MPrgClearAll);
    EXPECT_FALSE(item(MenuId::MPrgSelect)->isEnabled());
    EXPECT_EQ(select->childCount(), 0);
    EXPECT_TRUE(programs->actions().isEmpty());
    // The overlays are still there to choose.
    EXPECT_TRUE(item(MenuId::MOvlSelect)->isEnabled());
    EXPECT_FALSE(bar().menu(MenuId::MOvlSelect)->actions().isEmpty());
}

TEST_F(SelectTest, AStaleItemNeverReachesOutsideTheLists) {
    fill(m());
    bar().UpdMenuBar();
    // Program memory shrinks behind the menus (the editor, a memory file).
    m().calc.CModules.resize(1);
    m().calc.userMemory().Prg.clear();
    m().calc.userMemory().Ovl.resize(1);
    setPointer(m(), 0, -1, -1);
    m().calc.currOvl = 0;
    for (MenuId array : {MenuId::MPrograms, MenuId::MOverlays, MenuId::MModules})
        for (int i = 0; i < 5; ++i)
            if (QAction* a = bar().item(array, i)) a->trigger();
    EXPECT_EQ(m().calc.currMod, 0);
    EXPECT_EQ(m().calc.currPrg, -1);
    EXPECT_EQ(m().calc.currOvl, 0);
}

TEST_F(SelectTest, AKeyPressRebuildsNoSubmenu) {
    QMenu* programs = bar().menu(MenuId::MPrgSelect);
    const int rebuilds = bar().selectRebuilds();
    // Opening without a change keeps the items.
    emit programs->aboutToShow();
    EXPECT_EQ(bar().selectRebuilds(), rebuilds);

    for (int code : {72, 73, 41, 61}) {  // 1 2 ENTER +
        Calculator::ButDown(m(), KeyTable::indexOfCode(code));
        Calculator::ButUp(m(), KeyTable::indexOfCode(code));
    }
    f.clock->advance(0);  // their change notice
    EXPECT_EQ(bar().selectRebuilds(), rebuilds);

    // A program keyed in: its notice rebuilds Select Program, unopened.
    for (int code : {-1, 72, -1}) {  // PRGM 1 PRGM
        const int index = code < 0 ? KeyTable::kPrgm : KeyTable::indexOfCode(code);
        Calculator::ButDown(m(), index);
        Calculator::ButUp(m(), index);
    }
    f.clock->advance(0);
    EXPECT_EQ(bar().selectRebuilds(), rebuilds + 1);
    EXPECT_EQ(captions(programs->actions()).size(), 2);

    // The contextual menu brings the same submenu.
    app->hosts().switchNow(HostWindow::Kind::Float);
    Calculator::Display(m());
    QMenu* menu = app->ConstructContextualMenu();
    QMenu* select = menu->actions()[3]->menu()->actions().last()->menu();
    ASSERT_EQ(select, programs);
    select->popup(QPoint(0, 0));
    EXPECT_EQ(bar().selectRebuilds(), rebuilds + 1);
    select->close();
    delete menu;
}

// Assistive technology finds the real entries of the three Select submenus
// as soon as the menus are made after the first frame, and the new ones
// after every change, though no one opens them.
TEST_F(SelectTest, AssistiveTechnologyReadsTheEntriesOfUnopenedSubmenus) {
    fill(m());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar().built(); }));
    EXPECT_EQ(read(MenuId::MPrgSelect),
              QStringList({"Program Memory", "    A", "    B|x", "Math", "    Solve"}));
    EXPECT_EQ(read(MenuId::MOvlSelect),
              QStringList({"Program Memory", "    USER Assign", "    Keys|x", "Games", "    Pad"}));
    EXPECT_EQ(read(MenuId::MModSelect), QStringList({"Program Memory|x", "Games", "Math"}));

    // A change made elsewhere (here a program moved to, an overlay chosen
    // through the keys' own path) reaches them with its change notice.
    SelectMenus::chooseProgram(m(), u"2@0");
    General::UseOverlay(m(), 1, 0);
    m().changes().mark(Aspect::Pointer);
    f.clock->advance(0);
    EXPECT_EQ(read(MenuId::MPrgSelect),
              QStringList({"Program Memory", "    A", "    B", "Math", "    Solve|x"}));
    EXPECT_EQ(read(MenuId::MOvlSelect),
              QStringList({"Program Memory", "    USER Assign", "    Keys", "Games", "    Pad|x"}));
    EXPECT_EQ(read(MenuId::MModSelect), QStringList({"Program Memory", "Games", "Math|x"}));
}

// The entry already ticked, chosen again (here through the tree, as a screen
// reader presses it), keeps its tick: at once, when its submenu opens again
// and after later keys. The tick says what is current, not what was pressed.
TEST_F(SelectTest, ChoosingTheTickedEntryLeavesItTicked) {
    fill(m());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar().built(); }));
    const struct {
        MenuId submenu;
        const char* current;
    } cases[] = {
        {MenuId::MPrgSelect, "B"},
        {MenuId::MOvlSelect, "Keys"},
        {MenuId::MModSelect, "Program Memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        const QStringList current{QString::fromUtf8(c.current)};
        ASSERT_EQ(ticked(c.submenu), current);
        press(c.submenu, current[0]);
        EXPECT_EQ(ticked(c.submenu), current);
        emit bar().menu(c.submenu)->aboutToShow();
        EXPECT_EQ(ticked(c.submenu), current);
        for (int code : {72, 41}) {  // 1 ENTER
            Calculator::ButDown(m(), KeyTable::indexOfCode(code));
            Calculator::ButUp(m(), KeyTable::indexOfCode(code));
        }
        f.clock->advance(0);
        EXPECT_EQ(ticked(c.submenu), current);
    }
    // Chosen by the item's own trigger (a mouse click) too.
    choose(MenuId::MModules, 0);
    EXPECT_TRUE(item(MenuId::MModules, 0)->isChecked());
    EXPECT_EQ(m().calc.currMod, 0);
}
