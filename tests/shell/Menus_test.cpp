#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "face/model/FaceScale.h"
#include "shell/App.h"
#include "shell/AppActions.h"
#include "shell/MBMain.h"
#include "support/FakeServices.h"
#include "support/QtPrint.h"
#include "windows/host/HostManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The application on fake services, started, with its files recorded.
struct MenusTest : ::testing::Test {
    FaceResources resources;
    FakeServices f;
    QStringList calls;
    std::optional<int> exitCode;
    std::unique_ptr<App> app;

    void SetUp() override {
        Persistence p;
        p.prefLoad = [](Machine&) {};
        p.prefSave = [this](Machine&) {
            calls << QStringLiteral("prefSave");
            return true;
        };
        p.tapeSave = [this](Machine&) {
            calls << QStringLiteral("tapeSave");
            return true;
        };
        app = std::make_unique<App>(resources, f.take(), std::move(p));
        app->exitApplication = [this](int code) { exitCode = code; };
        app->Event_Open();
    }
    void TearDown() override {
        // A contextual menu left open goes with its host.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    Machine& m() { return app->machine(); }
    HostWindow* host() { return app->hosts().WApp(); }
    CalculatorFace* face() { return app->hosts().Calc(); }
    QAction* item(const char* name) {
        QAction* a = app->menuBar().item(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void choose(const char* name) { item(name)->trigger(); }
    QSize designSize() const {
        const FaceScale::Scaler s(app->machine().sim.Scale);
        return app->machine().sim.bLayOut ? QSize(s(820), s(415)) : QSize(s(410), s(750));
    }
    // The face fills the window below the menu bar.
    void expectFitted(const char* what) {
        EXPECT_EQ(face()->size(), designSize()) << what;
        EXPECT_EQ(face()->pos(), QPoint(0, host()->faceTop())) << what;
        EXPECT_EQ(host()->size(), face()->size() + QSize(0, host()->faceTop())) << what;
    }
    bool said(const QString& text) const {
        for (const auto& s : f.speech->said)
            if (s.first == text) return true;
        return false;
    }
};

// An item's name, "-" for a separator.
QStringList names(const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* a : actions)
        list << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return list;
}

QStringList captions(const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* a : actions)
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

}  // namespace

TEST_F(MenusTest, TheBarHoldsFileAndViewWithTheirItemsInOrder) {
    const QList<QMenu*> menus = app->menuBar().menus();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->objectName(), "MenuFile");
    EXPECT_EQ(menus[0]->title(), "File");
    EXPECT_EQ(menus[1]->objectName(), "MenuView");
    EXPECT_EQ(menus[1]->title(), "View");

    EXPECT_EQ(names(menus[0]->actions()), QStringList({"MFileQuit"}));
    QAction* quit = item("MFileQuit");
    EXPECT_EQ(quit->text(), "Quit");
    EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    EXPECT_EQ(
        captions(menus[1]->actions()),
        QStringList({"Smallest Size", "Normal Size", "Full Size", "-", "Increase Size (+5%)",
                     "Decrease Size (-5%)", "-", "Show Keyboard Equivalences", "-",
                     "Horizontal Layout", "-", "Normal Window Mode", "Global Floating Window Mode",
                     "No Frame Window Mode", "-", "Show Paper Tape"}));
    const struct {
        const char* item;
        QKeySequence shortcut;
    } shortcuts[] = {
        {"MViewSmall", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {"MViewNormal", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {"MViewFull", QKeySequence(Qt::CTRL | Qt::Key_3)},
        {"MViewIncrease", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"MViewDecrease", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"MViewShowKey", QKeySequence()},
        {"MViewLayOut", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"MViewDefault", QKeySequence()},
        {"MViewFloating", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"MViewFrame", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"MViewPrinter", QKeySequence(Qt::CTRL | Qt::Key_T)},
    };
    for (const auto& s : shortcuts)
        EXPECT_EQ(item(s.item)->shortcut(), s.shortcut) << s.item;
    // Not yet there, and no stand-in either.
    EXPECT_EQ(app->menuBar().item(u"MViewRegisters"), nullptr);
    EXPECT_EQ(app->actions().action(u"MViewRegisters"), nullptr);

    // The normal window shows the bar, above the face.
    QMenuBar* bar = host()->menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions(), QList<QAction*>({menus[0]->menuAction(), menus[1]->menuAction()}));
    EXPECT_GT(host()->faceTop(), 0);
    expectFitted("at start");
}

TEST_F(MenusTest, SizeCommandsSetTheScaleAndRefitTheWindow) {
    const struct {
        const char* item;
        int from, to;
    } cases[] = {
        {"MViewDecrease", 50, 50},   {"MViewDecrease", 55, 50},   {"MViewDecrease", 100, 95},
        {"MViewIncrease", 100, 105}, {"MViewIncrease", 150, 155}, {"MViewIncrease", 300, 300},
        {"MViewSmall", 120, 50},     {"MViewNormal", 50, 75},     {"MViewFull", 75, 100},
        {"MViewFull", 100, 100},
    };
    for (const auto& c : cases) {
        m().sim.Scale = c.from;
        app->hosts().refit();
        choose(c.item);
        EXPECT_EQ(m().sim.Scale, c.to) << c.item << " at " << c.from;
        expectFitted(c.item);
    }
}

TEST_F(MenusTest, LayoutAndPaperTapeChosenTwiceRestoreTheWindow) {
    m().sim.Scale = 100;
    app->hosts().refit();
    const QSize before = host()->size();

    choose("MViewPrinter");
    EXPECT_TRUE(m().flag(Flags::Printer));
    EXPECT_EQ(host()->size(), before + QSize(270, 0));
    EXPECT_TRUE(item("MViewPrinter")->isChecked());
    choose("MViewPrinter");
    EXPECT_FALSE(m().flag(Flags::Printer));
    EXPECT_EQ(host()->size(), before);
    EXPECT_FALSE(item("MViewPrinter")->isChecked());

    choose("MViewLayOut");
    EXPECT_TRUE(m().sim.bLayOut);
    expectFitted("horizontal");
    EXPECT_TRUE(item("MViewLayOut")->isChecked());
    choose("MViewLayOut");
    EXPECT_FALSE(m().sim.bLayOut);
    EXPECT_EQ(host()->size(), before);

    choose("MViewShowKey");
    EXPECT_TRUE(m().sim.bButHelp);
    EXPECT_TRUE(item("MViewShowKey")->isChecked());
    EXPECT_EQ(host()->size(), before);
}

TEST_F(MenusTest, AViewCommandLeavesAnEntryInTheDisplay) {
    // 1 then 2: a number being keyed in.
    for (int code : {72, 73}) {
        Calculator::ButDown(m(), KeyTable::indexOfCode(code));
        Calculator::ButUp(m(), KeyTable::indexOfCode(code));
    }
    const QString shown = Calculator::DisplayText(m());
    ASSERT_TRUE(shown.contains(QStringLiteral("12_"))) << shown.toStdString();
    for (const char* name : {"MViewFull", "MViewPrinter", "MViewLayOut", "MViewShowKey"}) {
        choose(name);
        EXPECT_EQ(Calculator::DisplayText(m()), shown) << name;
    }
}

TEST_F(MenusTest, ASecondWindowModeWithinTheDelayReplacesTheFirst) {
    m().setFlag(Flags::Speech, true);
    choose("MViewFloating");
    f.clock->advance(50);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);  // nothing yet
    choose("MViewFrame");
    f.clock->advance(60);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);  // the first one was dropped
    f.clock->advance(40);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Box);
    EXPECT_FALSE(said("Set Global Foating Window"));
    EXPECT_TRUE(said("Set No Frame Window"));
    f.clock->advance(500);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Box);

    // No bar in the frameless window, and the marks follow the new kind.
    EXPECT_EQ(host()->menuBar(), nullptr);
    expectFitted("frameless");
    EXPECT_TRUE(item("MViewFrame")->isChecked());
    EXPECT_FALSE(item("MViewFrame")->isEnabled());
    EXPECT_FALSE(item("MViewDefault")->isChecked());
    EXPECT_TRUE(item("MViewDefault")->isEnabled());

    choose("MViewDefault");
    f.clock->advance(100);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);
    EXPECT_NE(host()->menuBar(), nullptr);
    expectFitted("back to normal");
    EXPECT_TRUE(item("MViewDefault")->isChecked());
    EXPECT_FALSE(item("MViewDefault")->isEnabled());
}

TEST_F(MenusTest, TheContextualMenuHoldsTheBarsOwnItems) {
    for (int W : {0, 1, 2}) {
        app->hosts().switchNow(W);
        QMenu* menu = app->ConstructContextualMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parent(), host()) << W;
        EXPECT_EQ(captions(menu->actions()), QStringList({"File", "-", "View"})) << W;
        QMenu* file = menu->actions()[0]->menu();
        QMenu* view = menu->actions()[2]->menu();
        ASSERT_TRUE(file && view) << W;
        EXPECT_EQ(file->actions(), QList<QAction*>({item("MFileQuit")})) << W;
        const QMenu* barView = app->menuBar().menu(u"MenuView");
        if (W == 0) {
            // The menu as the bar holds it: the same objects.
            EXPECT_EQ(view->actions(), barView->actions());
        } else {
            // Its own selection, of the bar's own items.
            EXPECT_EQ(
                names(view->actions()),
                QStringList({"MViewSmall", "MViewNormal", "MViewFull", "-", "MViewIncrease",
                             "MViewDecrease", "-", "MViewShowKey", "MViewLayOut", "-",
                             "MViewDefault", "MViewFloating", "MViewFrame", "-", "MViewPrinter"}))
                << W;
            for (QAction* a : view->actions())
                if (!a->isSeparator()) EXPECT_TRUE(barView->actions().contains(a)) << W;
        }
        delete menu;
    }
    // The floating window's menu shows its own mode checked and disabled.
    app->hosts().switchNow(1);
    delete app->ConstructContextualMenu();
    EXPECT_TRUE(item("MViewFloating")->isChecked());
    EXPECT_FALSE(item("MViewFloating")->isEnabled());
    EXPECT_TRUE(item("MViewDefault")->isEnabled());
    // The bar keeps all its items after a menu went.
    EXPECT_EQ(app->menuBar().menu(u"MenuView")->actions().size(), 16);
}

TEST_F(MenusTest, AContextualClickOnTheFaceOpensTheMenuAndItsChoiceRuns) {
    app->hosts().switchNow(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    const QPoint key = face()->Bu(KeyTable::kUser)->geometry().center();
    QTest::mouseClick(host()->windowHandle(), Qt::RightButton, {}, key);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(m().flag(Flags::User));

    // Normal Window Mode from the floating window's menu switches back.
    QMenu* view = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == "View") view = a->menu();
    ASSERT_NE(view, nullptr);
    QAction* normal = nullptr;
    for (QAction* a : view->actions())
        if (a->objectName() == "MViewDefault") normal = a;
    ASSERT_EQ(normal, item("MViewDefault"));
    menu->close();
    normal->trigger();
    f.clock->advance(100);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);
}

TEST_F(MenusTest, QuitStartsTheQuitSequence) {
    choose("MFileQuit");
    EXPECT_TRUE(m().sim.bOFF);
    EXPECT_FALSE(exitCode.has_value());  // not inside the command
    f.clock->advance(10);
    EXPECT_EQ(calls, QStringList({"prefSave", "tapeSave"}));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(MenusTest, ShortcutsWorkInEveryWindowKind) {
    for (int W : {0, 2}) {
        app->hosts().switchNow(W);
        host()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host())) << W;
        const bool before = m().flag(Flags::Printer);
        QTest::keyClick(face(), Qt::Key_T, Qt::ControlModifier);
        EXPECT_NE(m().flag(Flags::Printer), before) << W;
    }
}
