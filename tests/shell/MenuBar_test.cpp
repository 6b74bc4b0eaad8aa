#include "controls/MenuAction.h"
#include "core/Machine.h"
#include "shell/AppActions.h"
#include "shell/StartedApp.h"
#include "support/AccessibleEvents.h"
#include "support/MachineDump.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using MenuBarTest = StartedApp;

// One line per entry, indented by depth: name, caption, shortcut and role;
// "name[i]" for an item of a control array.
void dump(const QMenu& menu, int depth, QStringList& lines) {
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            lines << indent + QStringLiteral("-");
            continue;
        }
        QString line = indent + a->objectName();
        if (const int i = AppActions::indexOf(a); i >= 0) line += QStringLiteral("[%1]").arg(i);
        line += QStringLiteral(" \"") + a->text() + QLatin1Char('"');
        if (!a->shortcut().isEmpty()) line += QLatin1Char(' ') + a->shortcut().toString();
        if (a->menuRole() == QAction::QuitRole) line += QStringLiteral(" [Quit]");
        if (a->menuRole() == QAction::PreferencesRole) line += QStringLiteral(" [Preferences]");
        if (a->menuRole() == QAction::AboutRole) line += QStringLiteral(" [About]");
        lines << line;
        if (a->menu()) dump(*a->menu(), depth + 1, lines);
    }
}

QStringList expectedBar() {
    QStringList lines;
    auto add = [&lines](const char* l) { lines << QString::fromUtf8(l); };
    for (const char* l : {
             R"x(MenuFile "File")x",
             R"x(  MFileLoadMem "Load Memory File..." Ctrl+O)x",
             R"x(  MFileSave "Save Memory File")x",
             R"x(    MFileSaveMem "Storage Registerd")x",
             R"x(    MFileSavePrg "Program memory")x",
             R"x(    MFileSaveAll "All")x",
             R"x(  -)x",
             R"x(  MFileExport "Export To Text File")x",
             R"x(  MFileImport "Import From Text File")x",
             R"x(  -)x",
             R"x(  MFilePrint "Print..." Ctrl+P)x",
             R"x(  -)x",
             R"x(  MFileQuit "Quit" Ctrl+Q [Quit])x",
             R"x(MenuEdit "Edit")x",
             R"x(  MEditCut "Cut" Ctrl+X)x",
             R"x(  MEditCopy "Copy" Ctrl+C)x",
             R"x(  MEditPaste "Paste" Ctrl+V)x",
             R"x(  MEditClear "Clear")x",
             R"x(  MEditSelectAll "Select All" Ctrl+A)x",
             R"x(  -)x",
             R"x(  MEditReset "Reset Calculator")x",
             R"x(  -)x",
             R"x(  MEditPref "Preferences..." [Preferences])x",
             R"x(  MEditAbout "About..." [About])x",
             R"x(FormatMenu "Format")x",
             R"x(  MForTypeSelect "Font Type")x",
             R"x(    MFontType[0] "Untitled")x",
             R"x(  MForSizeSelect "Font Size")x",
         })
        add(l);
    for (int i = 0; i < 16; ++i)
        lines << QStringLiteral("    MFontSize[%1] \"%2\"").arg(i).arg(i + 9);
    for (const char* l : {
             R"x(  -)x",
             R"x(  MForFix "Fix")x",
             R"x(  MForSci "Sci")x",
             R"x(  MForEng "Eng")x",
             R"x(  -)x",
             R"x(  MForDecSel "Decimals")x",
         })
        add(l);
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("    MDecimals[%1] \"%1\"").arg(i);
    for (const char* l : {
             R"x(MenuProgram "Programs")x",
             R"x(  MPrgEditor "Show Editor")x",
             R"x(  -)x",
             R"x(  MPrgLoad "Load Program File...")x",
             R"x(  MPrgSave "Save Program File...")x",
             R"x(  -)x",
             // The Select submenus hold what memory holds: no program yet.
             R"x(  MPrgSelect "Select Program")x",
             R"x(  -)x",
             R"x(  MPrgDelSel "Remove Current Program")x",
             R"x(  MPrgClearAll "Clear All Programs")x",
             R"x(MenuOverlays "Overlays")x",
             R"x(  MOvlEditor "Show Editor")x",
             R"x(  -)x",
             R"x(  MOvlLoad "Load Overlay File...")x",
             R"x(  MOvlSave "Save Overlay File...")x",
             R"x(  -)x",
             R"x(  MOvlSelect "Select Overlay")x",
             R"x(    MOverlays[0] "Program Memory")x",
             R"x(    MOverlays[1] "    USER Assign")x",
             R"x(  -)x",
             R"x(  MOvlDelSel "Remove Current Overlay")x",
             R"x(  MOvlClearAll "Remove All Overlays")x",
             R"x(  -)x",
             R"x(  MOvlClrASN "Clear Current Assignments")x",
             R"x(MenuModules "Modules")x",
             R"x(  MModEditor "Show Editor")x",
             R"x(  -)x",
             R"x(  MModLoad "Load Module File (Plug In)...")x",
             R"x(  -)x",
             R"x(  MModSelect "Select Module")x",
             R"x(    MModules[0] "Program Memory")x",
             R"x(  -)x",
             R"x(  MModDelSel "Unplug Current Module")x",
             R"x(  MModClearAll "Unplug All Modules")x",
             R"x(MenuView "View")x",
             R"x(  MViewSmall "Smallest Size" Ctrl+1)x",
             R"x(  MViewNormal "Normal Size" Ctrl+2)x",
             R"x(  MViewFull "Full Size" Ctrl+3)x",
             R"x(  -)x",
             R"x(  MViewIncrease "Increase Size (+5%)" Ctrl+I)x",
             R"x(  MViewDecrease "Decrease Size (-5%)" Ctrl+D)x",
             R"x(  -)x",
             R"x(  MViewShowKey "Show Keyboard Equivalences")x",
             R"x(  -)x",
             R"x(  MViewLayOut "Horizontal Layout" Ctrl+L)x",
             R"x(  -)x",
             R"x(  MViewDefault "Normal Window Mode")x",
             R"x(  MViewFloating "Global Floating Window Mode" Ctrl+W)x",
             R"x(  MViewFrame "No Frame Window Mode" Ctrl+M)x",
             R"x(  -)x",
             R"x(  MViewPrinter "Show Paper Tape" Ctrl+T)x",
             R"x(  MViewRegisters "Show Memory Content" Ctrl+R)x",
         })
        add(l);
    return lines;
}

// The application handler bound to each item, in the order of binding.
struct Binding {
    MenuId item;
    AppActions::Handler handler;
    AppActions::IndexedHandler indexed;
};

const Binding kBindings[] = {
    {MenuId::MViewDecrease, &App::MViewDecrease_Action, nullptr},
    {MenuId::MViewFloating, &App::MViewFloating_Action, nullptr},
    {MenuId::MViewFull, &App::MViewFull_Action, nullptr},
    {MenuId::MViewDefault, &App::MViewDefault_Action, nullptr},
    {MenuId::MViewFrame, &App::MViewFrame_Action, nullptr},
    {MenuId::MViewLayOut, &App::MViewLayOut_Action, nullptr},
    {MenuId::MViewIncrease, &App::MViewIncrease_Action, nullptr},
    {MenuId::MViewPrinter, &App::MViewPrinter_Action, nullptr},
    {MenuId::MViewRegisters, &App::MViewRegisters_Action, nullptr},
    {MenuId::MViewShowKey, &App::MViewShowKey_Action, nullptr},
    {MenuId::MViewNormal, &App::MViewNormal_Action, nullptr},
    {MenuId::MViewSmall, &App::MViewSmall_Action, nullptr},
    {MenuId::MEditAbout, &App::MEditAbout_Action, nullptr},
    {MenuId::MEditPref, &App::MEditPref_Action, nullptr},
    {MenuId::MEditClear, &App::MEditClear_Action, nullptr},
    {MenuId::MEditCopy, &App::MEditCopy_Action, nullptr},
    {MenuId::MEditCut, &App::MEditCut_Action, nullptr},
    {MenuId::MEditPaste, &App::MEditPaste_Action, nullptr},
    {MenuId::MEditReset, &App::MEditReset_Action, nullptr},
    {MenuId::MFileExport, &App::MFileExport_Action, nullptr},
    {MenuId::MFileImport, &App::MFileImport_Action, nullptr},
    {MenuId::MFileLoadMem, &App::MFileLoadMem_Action, nullptr},
    {MenuId::MFilePrint, &App::MFilePrint_Action, nullptr},
    {MenuId::MFileQuit, &App::MFileQuit_Action, nullptr},
    {MenuId::MFileSaveMem, &App::MFileSaveMem_Action, nullptr},
    {MenuId::MModClearAll, &App::MModClearAll_Action, nullptr},
    {MenuId::MModDelSel, &App::MModDelSel_Action, nullptr},
    {MenuId::MModEditor, &App::MModEditor_Action, nullptr},
    {MenuId::MModLoad, &App::MModLoad_Action, nullptr},
    {MenuId::MModules, nullptr, &App::MModules_Action},
    {MenuId::MOverlays, nullptr, &App::MOverlays_Action},
    {MenuId::MOvlClearAll, &App::MOvlClearAll_Action, nullptr},
    {MenuId::MOvlClrASN, &App::MOvlClrASN_Action, nullptr},
    {MenuId::MOvlDelSel, &App::MOvlDelSel_Action, nullptr},
    {MenuId::MOvlEditor, &App::MOvlEditor_Action, nullptr},
    {MenuId::MOvlLoad, &App::MOvlLoad_Action, nullptr},
    {MenuId::MOvlSave, &App::MOvlSave_Action, nullptr},
    {MenuId::MPrgClearAll, &App::MPrgClearAll_Action, nullptr},
    {MenuId::MPrgDelSel, &App::MPrgDelSel_Action, nullptr},
    {MenuId::MPrgEditor, &App::MPrgEditor_Action, nullptr},
    {MenuId::MPrgLoad, &App::MPrgLoad_Action, nullptr},
    {MenuId::MPrgSave, &App::MPrgSave_Action, nullptr},
    {MenuId::MPrograms, nullptr, &App::MPrograms_Action},
    {MenuId::MForSci, &App::MForSci_Action, nullptr},
    {MenuId::MDecimals, nullptr, &App::MDecimals_Action},
    {MenuId::MForEng, &App::MForEng_Action, nullptr},
    {MenuId::MForFix, &App::MForFix_Action, nullptr},
    {MenuId::MFileSavePrg, &App::MFileSavePrg_Action, nullptr},
    {MenuId::MFileSaveAll, &App::MFileSaveAll_Action, nullptr},
};

// Every item of a menu tree that has a name, submenus' own items included.
void collect(const QMenu& menu, QList<QAction*>& items) {
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) {
            collect(*a->menu(), items);
        } else {
            items << a;
        }
    }
}

// Reads a menu or bar as a screen reader does, every item and every menu
// below one, and lists what does not read whole: an item without a live
// object, name or role, or whose object belongs to another menu, and a menu
// below an item that does not read as the item's title.
void readMenu(QAccessibleInterface* menu, const QString& path, QStringList& faults) {
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        const QString at = path + QStringLiteral("/%1").arg(i);
        if (!item || !item->isValid()) {
            faults << at + QStringLiteral(" dead");
            continue;
        }
        if (item->role() == QAccessible::Separator) continue;
        const QString name = item->text(QAccessible::Name);
        const QAccessibleInterface* parent = item->parent();
        if (item->role() != QAccessible::MenuItem || name.isEmpty() || !parent ||
            parent->object() != menu->object())
            faults << at + QLatin1Char(' ') + name;
        if (QAccessibleInterface* below = item->child(0)) {
            if (below->text(QAccessible::Name) != name)
                faults << at + QLatin1Char(' ') + name + QStringLiteral(" opens ") +
                              below->text(QAccessible::Name);
            readMenu(below, path + QLatin1Char('/') + name, faults);
        }
    }
}

}  // namespace

TEST_F(MenuBarTest, SevenMenusWithEveryItemInItsPlace) {
    // The items are in the menus once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return bar().built(); }));
    QStringList lines;
    for (QMenu* menu : bar().menus()) {
        lines << menu->objectName() + QStringLiteral(" \"") + menu->title() + QLatin1Char('"');
        dump(*menu, 1, lines);
    }
    const QStringList expected = expectedBar();
    EXPECT_EQ(lines, expected);
    for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "line " << i;

    // The normal window shows the bar, above the face, and every window kind
    // holds the shortcuts.
    QMenuBar* shown = host()->menuBar();
    ASSERT_NE(shown, nullptr);
    QList<QAction*> titles;
    for (QMenu* menu : bar().menus())
        titles << menu->menuAction();
    EXPECT_EQ(shown->actions(), titles);
    EXPECT_GT(host()->faceTop(), 0);
    expectFitted("at start");
    for (int W : {0, 1, 2}) {
        app->hosts().switchNow(HostWindow::Kind(W));
        EXPECT_TRUE(host()->actions().contains(item(MenuId::MViewRegisters))) << W;
        EXPECT_TRUE(host()->actions().contains(item(MenuId::MEditSelectAll))) << W;
    }
}

// Every title shows in the window's bar, without the overflow button, at the
// normal size the calculator starts with and at the sizes above it.
TEST_F(MenuBarTest, EveryTitleShowsAtTheNormalSizeAndAbove) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    for (MenuId size : {MenuId::MViewNormal, MenuId::MViewFull, MenuId::MViewLayOut}) {
        SCOPED_TRACE(size);
        choose(size);
        QMenuBar* shown = host()->menuBar();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->width(), host()->width());
        for (QAction* title : shown->actions())
            EXPECT_TRUE(shown->rect().contains(shown->actionGeometry(title)))
                << title->text().toStdString() << " at " << host()->width();
        const auto* more = shown->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(more, nullptr);
        EXPECT_FALSE(more->isVisible());
        expectFitted(size);
    }
}

TEST_F(MenuBarTest, EachItemIsBoundToItsHandlerAndNoOtherItemIs) {
    int bound = 0;
    for (const AppActions::Row& r : AppActions::rows()) {
        if (r.kind != AppActions::Kind::Item && r.kind != AppActions::Kind::Array) continue;
        const QString name = MenuIds::name(*r.id);
        const Binding* b = nullptr;
        for (const Binding& candidate : kBindings)
            if (*r.id == candidate.item) b = &candidate;
        if (!b) {
            EXPECT_TRUE(r.handler == nullptr && r.indexed == nullptr) << name.toStdString();
            continue;
        }
        ++bound;
        EXPECT_TRUE(r.handler == b->handler) << b->item;
        EXPECT_TRUE(r.indexed == b->indexed) << b->item;
    }
    EXPECT_EQ(bound, 49);
}

// An id without a row would name no item of the bar, one with two rows
// would name two.
TEST(MenuIds, EveryIdHasOneRowOfTheBar) {
    const QMetaEnum ids = QMetaEnum::fromType<MenuId>();
    for (int k = 0; k < ids.keyCount(); ++k) {
        const MenuId id = MenuId(ids.value(k));
        int rows = 0;
        for (const AppActions::Row& r : AppActions::rows())
            rows += r.id == id ? 1 : 0;
        EXPECT_EQ(rows, 1) << ids.key(k);
        EXPECT_EQ(MenuIds::name(id), QString::fromLatin1(ids.key(k)));
    }
}

TEST_F(MenuBarTest, EachItemReachesItsHandlerWithItsIndex) {
    bar().UpdMenuBar();  // the Select submenus as the machine has them
    QList<QAction*> all;
    for (QMenu* menu : bar().menus())
        collect(*menu, all);
    // By id and index: a command may rebuild a Select submenu, whose entries
    // are then new items at the same places.
    std::vector<std::pair<MenuId, int>> items;
    for (const QAction* a : all)
        items.emplace_back(*MenuAction::idOf(a), AppActions::indexOf(a));
    QSignalSpy ran(&app->actions(), &AppActions::commandRun);
    // A window that a command shows modally (File > Print and Export) is
    // closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(0);
    for (const auto& [id, index] : items) {
        QAction* a = bar().item(id, index);
        ASSERT_NE(a, nullptr) << MenuIds::name(id).toStdString() << ' ' << index;
        const QString name = a->objectName();
        const bool none = name == u"MEditSelectAll" || name == u"MFontType" || name == u"MFontSize";
        const QString before = dumpMachine(m());
        ran.clear();
        // The window the last command showed is closed first: no command
        // acts behind one.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        a->setEnabled(true);  // whatever the rules say: the binding is tested here
        a->trigger();
        if (none) {
            EXPECT_EQ(ran.size(), 0) << name.toStdString();
            EXPECT_EQ(dumpMachine(m()), before) << name.toStdString();
            continue;
        }
        ASSERT_EQ(ran.size(), 1) << name.toStdString();
        EXPECT_EQ(ran[0][0].toString(), name);
        EXPECT_EQ(ran[0][1].toInt(), AppActions::indexOf(a)) << name.toStdString();
    }
    // Nothing the commands did ran past their event.
    f.clock->advance(1000);
}

TEST_F(MenuBarTest, ContextualMenusOfTheNormalAndTheFramelessWindows) {
    // The normal window: six menus of the bar whole, the same item objects.
    QMenu* menu = app->ConstructContextualMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), host());
    const QStringList top = {"File", "Edit", "-", "Programs", "Overlays", "Modules", "-", "View"};
    EXPECT_EQ(captions(menu->actions()), top);
    const std::optional<MenuId> mirrored[] = {
        MenuId::MenuFile,     MenuId::MenuEdit,    std::nullopt, MenuId::MenuProgram,
        MenuId::MenuOverlays, MenuId::MenuModules, std::nullopt, MenuId::MenuView};
    for (int i = 0; i < 8; ++i) {
        if (!mirrored[i]) continue;
        ASSERT_NE(menu->actions()[i]->menu(), nullptr) << i;
        EXPECT_EQ(menu->actions()[i]->menu()->actions(), bar().menu(*mirrored[i])->actions())
            << *mirrored[i];
    }
    delete menu;

    // The floating and frameless windows: their own selection of the bar's
    // items, no Format menu.
    const QStringList fixed[] = {
        {"MFileLoadMem", "MFileSaveMem", "-", "MFileImport", "MFileExport", "-", "MFilePrint", "-",
         "MFileQuit"},
        {"MEditCut", "MEditCopy", "MEditPaste", "MEditClear", "-", "MEditReset", "MEditPref",
         "MEditAbout"},
        {},
        {"MPrgEditor", "-", "MPrgLoad", "MPrgSave", "-", "MPrgDelSel", "MPrgClearAll", "-",
         "MPrgSelect"},
        {"MOvlEditor", "-", "MOvlLoad", "MOvlSave", "-", "MOvlDelSel", "MOvlClrASN", "MOvlClearAll",
         "-", "MOvlSelect"},
        {"MModEditor", "-", "MModLoad", "MModDelSel", "MModClearAll", "-", "MModSelect"},
        {},
        {"MViewSmall", "MViewNormal", "MViewFull", "-", "MViewIncrease", "MViewDecrease", "-",
         "MViewShowKey", "MViewLayOut", "-", "MViewDefault", "MViewFloating", "MViewFrame", "-",
         "MViewPrinter", "MViewRegisters"},
    };
    for (int W : {1, 2}) {
        app->hosts().switchNow(HostWindow::Kind(W));
        menu = app->ConstructContextualMenu();
        EXPECT_EQ(captions(menu->actions()), top) << W;
        for (int i = 0; i < 8; ++i) {
            const QMenu* sub = menu->actions()[i]->menu();
            if (fixed[i].isEmpty()) continue;
            ASSERT_NE(sub, nullptr) << i;
            EXPECT_EQ(names(sub->actions()), fixed[i]) << W << " " << i;
            for (QAction* a : sub->actions()) {
                if (!a->isSeparator()) {
                    EXPECT_EQ(a, bar().item(*MenuAction::idOf(a))) << a->objectName().toStdString();
                }
            }
        }
        // The Select submenu comes along whole, and Print reads "Print...".
        EXPECT_EQ(menu->actions()[3]->menu()->actions().last()->menu(),
                  bar().menu(MenuId::MPrgSelect));
        EXPECT_EQ(item(MenuId::MFilePrint)->text(), "Print...");
        delete menu;
    }
    // The floating window's menu shows its own mode checked and disabled.
    app->hosts().switchNow(HostWindow::Kind::Float);
    delete app->ConstructContextualMenu();
    EXPECT_TRUE(item(MenuId::MViewFloating)->isChecked());
    EXPECT_FALSE(item(MenuId::MViewFloating)->isEnabled());
    EXPECT_TRUE(item(MenuId::MViewDefault)->isEnabled());
    // The bar keeps all its items after the menus went.
    EXPECT_EQ(bar().menu(MenuId::MenuView)->actions().size(), 17);
    EXPECT_EQ(bar().menu(MenuId::MenuFile)->actions().size(), 9);
}

// The Menu key opens the contextual menu with its first item under the
// keyboard, told as the focus, and no submenu opened: Right or Return opens
// it, as in the bar.
TEST_F(MenuBarTest, TheMenuKeyOpensTheContextualMenuOnItsFirstItem) {
    QApplication::setActiveWindow(host());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
    AccessibleEvents heard;
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(20, 20),
                              host()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(face(), &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->activeAction() != nullptr; }));
    EXPECT_EQ(menu->activeAction(), menu->actions().first());
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    const std::vector<AccessibleEvents::Event> focus = heard.about(menu, QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().child, 0);
    menu->close();
}

// Every window's bar reads whole to a screen reader, whatever was read
// before: the titles of a bar that went with its window, the items through a
// contextual menu that went when it closed, and each submenu by its title
// (Font Type, never opened, holds a placeholder).
TEST_F(MenuBarTest, EveryWindowsBarReadsWholeToScreenReaders) {
    const auto titlesOf = [](QMenuBar* bar) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(bar);
        QStringList titles;
        for (int i = 0; i < shown->childCount(); ++i)
            titles << (shown->child(i) ? shown->child(i)->text(QAccessible::Name) : QString());
        return titles;
    };
    const QStringList titles = {"File",     "Edit",    "Format", "Programs",
                                "Overlays", "Modules", "View"};
    EXPECT_EQ(titlesOf(host()->menuBar()), titles);
    QStringList faults;
    app->hosts().switchNow(HostWindow::Kind::Float);
    QMenu* menu = app->ConstructContextualMenu();
    readMenu(QAccessible::queryAccessibleInterface(menu), "contextual", faults);
    delete menu;
    app->hosts().switchNow(HostWindow::Kind::Main);
    ASSERT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();

    EXPECT_EQ(titlesOf(host()->menuBar()), titles);
    readMenu(QAccessible::queryAccessibleInterface(host()->menuBar()), "bar", faults);
    // The menus, also where a dead title would hide them.
    for (QMenu* shown : bar().menus())
        readMenu(QAccessible::queryAccessibleInterface(shown), shown->title(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
}
