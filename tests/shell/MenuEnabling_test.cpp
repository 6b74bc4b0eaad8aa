/*
 * Checks which menu items the application leaves enabled and checked for a given state of the
 * calculator, its window and the clipboard. The first test runs a table of states: each one starts
 * from a cold start, alters the machine, refreshes the items and compares complete sets of names
 * with the expected ones. The sets are written as differences from the cold-start sets, so a
 * change to those shifts most cases. The remaining tests cover items altered from outside,
 * refreshes that are skipped, and a program started and stopped by key.
 */
#include "core/ColdStart.h"
#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "shell/AppActions.h"
#include "shell/StartedApp.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"

#include <functional>
#include <set>

namespace {

using MenuEnablingTest = StartedApp;
using Names = std::set<QString>;

// A negative index marks an item outside a control array; array items get theirs appended, so
// index 4 of MDecimals gives "MDecimals[4]".
QString nameOf(const QAction* a) {
    const int i = AppActions::indexOf(a);
    return i < 0 ? a->objectName() : a->objectName() + QStringLiteral("[%1]").arg(i);
}

// Set union: a name present on both sides appears once.
Names operator+(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Set difference: a name that is not in the left set is ignored. Mixed with +, the two run left to
// right, so a name removed first can be added back by a later term.
Names operator-(Names a, const Names& b) {
    for (const QString& n : b)
        a.erase(n);
    return a;
}

// A std::set iterates in sorted order, so equal sets give equal strings, and a failed comparison
// prints the names.
std::string text(const Names& names) {
    QStringList l(names.begin(), names.end());
    return l.join(QLatin1Char(' ')).toStdString();
}

// After a cold start in the normal window, with nothing on the clipboard.
const Names kDisabled = {"MEditPaste",   "MEditSelectAll", "MForTypeSelect", "MForSizeSelect",
                         "MViewDefault", "MPrgSave",       "MPrgDelSel",     "MPrgSelect",
                         "MModDelSel",   "MModClearAll"};
// The cold start is in FIX with 4 digits, hence MDecimals[4]. MViewNormal marks the size and
// MViewDefault the window mode, so the two change independently.
const Names kChecked = {"MForFix", "MDecimals[4]", "MViewNormal", "MViewDefault"};

void plugModuleWithProgram(Machine& m) {
    addProgram(m, 1, {QStringLiteral("LBL \"A\"")});
}

}  // namespace

// The expected sets are exhaustive: an item that is wrongly disabled or checked fails a case just
// as a missing one does.
TEST_F(MenuEnablingTest, TheStateDecidesTheEnabledAndCheckedItems) {
    const struct {
        const char* name;
        std::function<void(Machine&)> set;
        int W;
        bool clipboard;
        Names disabled, checked;
    } cases[] = {
        {"cold start", {}, 0, false, kDisabled, kChecked},
        {"an application module's program current",
         [](Machine& m) {
             plugModuleWithProgram(m);
             // Makes the module's program current. It can be saved but not removed, so MPrgDelSel
             // stays disabled, and having a current module enables MModDelSel.
             setPointer(m, 1, 0, -1);
         },
         0, false,
         kDisabled - Names{"MPrgSave", "MPrgSelect", "MModDelSel", "MModClearAll"} +
             Names{"MPrgClearAll"},
         kChecked},
        {"no current module",
         [](Machine& m) {
             // One plugged module is enough to enable MModClearAll, but without a current one
             // MModDelSel stays disabled.
             m.calc.CModules.push_back(std::make_shared<ModuleClass>());
             setPointer(m, -1, -1, -1);
         },
         0, false, kDisabled - Names{"MModClearAll"} + Names{"MPrgClearAll"}, kChecked},
        {"program beyond its list",
         [](Machine& m) {
             addCurrentProgram(m, {});
             // Only one program was added, so index 3 names none: saving and removing stay
             // disabled, while the list still has an entry to select.
             m.calc.currPrg = 3;
         },
         0, false, kDisabled - Names{"MPrgSelect"}, kChecked},
        // The overlay items follow the overlay the keys use, not the pointer.
        {"a module's overlay in use, a user program current",
         [](Machine& m) {
             addCurrentProgram(m, {});
             m.calc.CModules.push_back(std::make_shared<ModuleClass>());
             m.calc.CModules[1]->Ovl.push_back(std::make_shared<OverlayClass>());
             // The overlay in use is the module's, so it can't be removed, although the current
             // program is in user memory. MModDelSel stays disabled because it goes by the program
             // pointer.
             General::UseOverlay(m, 1, 0);
         },
         0, false,
         kDisabled - Names{"MPrgSave", "MPrgDelSel", "MPrgSelect", "MModClearAll"} +
             Names{"MOvlDelSel", "MOvlClearAll"},
         kChecked},
        {"a user program, another overlay of user memory chosen",
         [](Machine& m) {
             addCurrentProgram(m, {});
             m.calc.userMemory().Ovl.push_back(std::make_shared<OverlayClass>());
             General::UseOverlay(m, 0, 1);
         },
         0, false, kDisabled - Names{"MPrgSave", "MPrgDelSel", "MPrgSelect"}, kChecked},
        {"no overlay anywhere",
         [](Machine& m) {
             m.calc.userMemory().Ovl.clear();
             m.calc.currOvl = -1;
         },
         0, false, kDisabled + Names{"MOvlSave", "MOvlDelSel", "MOvlClearAll", "MOvlSelect"},
         kChecked},
        {"FIX and ENG both set", [](Machine& m) { m.setFlag(Flags::Eng, true); }, 0, false,
         kDisabled, kChecked - Names{"MForFix"}},
        {"SCI with 9 digits",
         [](Machine& m) {
             // The digit flags add up: with 4 cleared, 8 + 1 gives 9 and checks MDecimals[9].
             m.setFlag(Flags::Fix, false);
             m.setFlag(Flags::Digits4, false);
             m.setFlag(Flags::Digits8, true);
             m.setFlag(Flags::Digits1, true);
         },
         0, false, kDisabled, Names{"MForSci", "MDecimals[9]", "MViewNormal", "MViewDefault"}},
        {"ENG with a count of 12",
         [](Machine& m) {
             // The cold start's 4 is left set, so 8 + 4 gives 12. The Decimals items end at 9, so
             // none is checked.
             m.setFlag(Flags::Fix, false);
             m.setFlag(Flags::Eng, true);
             m.setFlag(Flags::Digits8, true);
         },
         0, false, kDisabled, Names{"MForEng", "MViewNormal", "MViewDefault"}},
        {"smallest size", [](Machine& m) { m.sim.Scale = 50; }, 0, false, kDisabled,
         kChecked - Names{"MViewNormal"} + Names{"MViewSmall"}},
        {"a size between", [](Machine& m) { m.sim.Scale = 55; }, 0, false, kDisabled,
         kChecked - Names{"MViewNormal"}},
        {"floating window",
         {},
         1,
         false,
         kDisabled - Names{"MViewDefault"} + Names{"MViewFloating"},
         kChecked - Names{"MViewDefault"} + Names{"MViewFloating"}},
        {"text on the clipboard", {}, 0, true, kDisabled - Names{"MEditPaste"}, kChecked},
        // What would write into the calculator under a running program is off.
        {"a program running", [](Machine& m) { m.sim.bRun = true; }, 0, true,
         kDisabled + Names{"MEditCut", "MEditClear", "MEditReset"}, kChecked},
        {"tape, viewer, key help, horizontal",
         [this](Machine& m) {
             // The viewer's flag lives in the application's settings, not in the machine, which is
             // why this case captures the fixture.
             m.setFlag(Flags::Printer, true);
             app->settings().bMemView = true;
             m.sim.bButHelp = true;
             m.sim.bLayOut = true;
         },
         0, false, kDisabled,
         kChecked + Names{"MViewPrinter", "MViewRegisters", "MViewShowKey", "MViewLayOut"}},
    };
    for (const auto& c : cases) {
        General::Initialize(m());
        m().calc.CModules.resize(1);  // the cold start keeps plugged modules
        // Comes after the modules are cut back, since an earlier case may have left an overlay of
        // module 1 in use.
        General::SettleOverlay(m());
        m().sim.bRun = false;
        // Cases without a change hold an empty function, and calling one would throw.
        if (c.set) c.set(m());
        // Also brings the normal window back for the case after the floating one.
        if (host()->kind() != HostWindow::Kind(c.W)) app->hosts().switchNow(HostWindow::Kind(c.W));
        f.clipboard->contents = c.clipboard ? QStringLiteral("12.5") : QString();
        // Called directly because updMenuBar skips the work when the state it reads has not
        // changed.
        app->EnableMenuItems();
        Names disabled, checked;
        for (const QAction* a : bar().namedItems()) {
            if (!a->isEnabled()) disabled.insert(nameOf(a));
            if (a->isChecked()) checked.insert(nameOf(a));
        }
        EXPECT_EQ(text(disabled), text(c.disabled)) << c.name;
        EXPECT_EQ(text(checked), text(c.checked)) << c.name;
    }
}

TEST_F(MenuEnablingTest, TheHostWindowsPutBackWhatAnotherWindowChanged) {
    // As the editor leaves them while in front.
    item(MenuId::MFilePrint)->setText(QStringLiteral("Print Overlay"));
    item(MenuId::MenuProgram)->setEnabled(false);
    item(MenuId::MViewSmall)->setEnabled(false);
    // Only a checkable action can be checked, so the item is made checkable first.
    item(MenuId::MDecimals, 7)->setCheckable(true);
    item(MenuId::MDecimals, 7)->setChecked(true);
    app->EnableMenuItems();
    EXPECT_EQ(item(MenuId::MFilePrint)->text(), "Print...");
    EXPECT_TRUE(item(MenuId::MenuProgram)->isEnabled());
    EXPECT_TRUE(item(MenuId::MViewSmall)->isEnabled());
    EXPECT_FALSE(item(MenuId::MDecimals, 7)->isChecked());
    EXPECT_TRUE(item(MenuId::MDecimals, 4)->isChecked());
}

// MViewFull serves as the marker: disabled by hand, it stays so if the refresh is skipped and
// comes back on if the rules run.
TEST_F(MenuEnablingTest, ADisplayRefreshUpdatesTheItemsOnlyWhenTheirStateChanged) {
    app->EnableMenuItems();
    // A change the rules do not read: nothing is redone.
    item(MenuId::MViewFull)->setEnabled(false);
    m().calc.AlphaReg = QStringLiteral("ABC");
    app->updMenuBar();
    EXPECT_FALSE(item(MenuId::MViewFull)->isEnabled());
    // One they read: the items follow.
    m().setFlag(Flags::Printer, true);
    app->updMenuBar();
    EXPECT_TRUE(item(MenuId::MViewPrinter)->isChecked());
    EXPECT_TRUE(item(MenuId::MViewFull)->isEnabled());
}

// Cut, Clear, Paste and Reset Calculator would do nothing while a program
// runs: they are off from its start, and on again once it stops.
TEST_F(MenuEnablingTest, ARunningProgramGreysTheCommandsThatWouldWrite) {
    // The program loops on its own label, so it keeps running until the second key press stops it.
    addCurrentProgram(m(), {QStringLiteral("LBL 01"), QStringLiteral("GTO 01")});
    f.clipboard->contents = QStringLiteral("12.5");
    app->EnableMenuItems();
    const MenuId writers[] = {MenuId::MEditCut, MenuId::MEditClear, MenuId::MEditPaste,
                              MenuId::MEditReset};
    const auto enabled = [&] {
        QStringList on;
        for (MenuId id : writers)
            if (item(id)->isEnabled()) on << MenuIds::name(id);
        return on;
    };
    const QStringList all = enabled();
    // With all four on beforehand, the empty list expected later proves that the running program
    // turned them off.
    ASSERT_EQ(all.size(), 4);

    press(m(), {Key::RunStop});
    ASSERT_TRUE(m().sim.bRun);
    // EnableMenuItems is not called again from here on: the items must follow through the notice
    // alone.
    f.clock->advance(0);  // the key's change notice
    EXPECT_EQ(enabled(), QStringList());
    EXPECT_TRUE(item(MenuId::MEditCopy)->isEnabled());

    press(m(), {Key::RunStop});
    ASSERT_FALSE(m().sim.bRun);
    f.clock->advance(0);
    EXPECT_EQ(enabled(), all);
}
