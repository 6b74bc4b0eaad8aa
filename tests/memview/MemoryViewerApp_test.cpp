#include "controls/CustomBevel.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "engine/ModeKeys.h"
#include "memview/ViewerList.h"
#include "memview/ViewerRowsAccessible.h"
#include "memview/WMemory.h"
#include "memview/lbProgramMemory.h"
#include "memview/model/ProgramTreeModel.h"
#include "shell/StartedApp.h"
#include "support/AccessibleEvents.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TreeAction.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QTest>

namespace {

using MemoryViewerAppTest = StartedApp;

TEST_F(MemoryViewerAppTest, ShowMemoryContentOpensTheViewerBesideTheHost) {
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(app->settings().bMemView);
    const QRect h = host()->geometry();
    EXPECT_EQ(w->frameGeometry().left(), host()->frameGeometry().right() + 1);
    EXPECT_EQ(w->geometry().top(), h.top());
    EXPECT_EQ(w->height(), h.height());
    // The width of a first opening, whatever the fonts need.
    EXPECT_EQ(w->width(), 350);
    // Filled at once, and the shortcuts work in it.
    EXPECT_EQ(w->lbMemory()->model()->rowCount(), 256);
    EXPECT_TRUE(w->actions().contains(item(MenuId::MViewRegisters)));

    QTest::mouseClick(w->beAction(1), Qt::LeftButton);
    choose(MenuId::MViewRegisters);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->openViewer(), nullptr);
    EXPECT_FALSE(app->settings().bMemView);
    EXPECT_FALSE(item(MenuId::MViewRegisters)->isChecked());

    // A viewer opened again starts with None.
    choose(MenuId::MViewRegisters);
    EXPECT_EQ(app->openViewer()->editMode(), EditMode::None);
}

// Show Memory Content puts the viewer's frame flush against the right side
// of the calculator's window, tops level, in every window mode: beside the
// frameless window too, whose frame tells nothing of the viewer's own.
TEST_F(MemoryViewerAppTest, TheViewerStandsBesideTheHostInEveryWindowMode) {
    for (const HostWindow::Kind kind :
         {HostWindow::Kind::Box, HostWindow::Kind::Main, HostWindow::Kind::Float}) {
        SCOPED_TRACE(int(kind));
        app->hosts().switchNow(kind);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
        choose(MenuId::MViewRegisters);
        WMemory* w = app->openViewer();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QRect beside = host()->frameGeometry();
        EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(beside.right() + 1, beside.top()));
        choose(MenuId::MViewRegisters);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With no room on the right of the calculator's window, the viewer's frame
// stands flush against its left side, in every window mode: beside the
// frameless window too, where the frame the viewer was placed with is not the
// one it gets.
TEST_F(MemoryViewerAppTest, TheViewerStandsOnTheLeftOfAHostAtTheScreensRightEdgeInEveryMode) {
    choose(MenuId::MViewSmall);
    for (const HostWindow::Kind kind :
         {HostWindow::Kind::Box, HostWindow::Kind::Main, HostWindow::Kind::Float}) {
        SCOPED_TRACE(int(kind));
        app->hosts().switchNow(kind);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
        const QRect screen = host()->screen()->availableGeometry();
        host()->move(host()->pos() + QPoint(screen.right() - host()->frameGeometry().right(), 0));
        choose(MenuId::MViewRegisters);
        WMemory* w = app->openViewer();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QRect beside = host()->frameGeometry();
        EXPECT_EQ(w->frameGeometry().topRight(), QPoint(beside.left() - 1, beside.top()));
        choose(MenuId::MViewRegisters);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Ctrl+R, then Ctrl+T: the calculator's window grows under the viewer's
// place, and the viewer moves to stay beside it, as after the other changes
// of the window's size. A viewer the user put elsewhere stays there.
TEST_F(MemoryViewerAppTest, TheViewerStaysBesideTheHostAsItGrowsAndShrinks) {
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    ASSERT_NE(w, nullptr);
    const auto beside = [&] {
        return w->frameGeometry().left() == host()->frameGeometry().right() + 1;
    };
    ASSERT_TRUE(beside());
    for (MenuId change :
         {MenuId::MViewPrinter, MenuId::MViewPrinter, MenuId::MViewLayOut, MenuId::MViewIncrease,
          MenuId::MViewLayOut, MenuId::MViewPrinter, MenuId::MViewPrinter}) {
        SCOPED_TRACE(MenuIds::name(change).toStdString());
        const int width = host()->width();
        choose(change);
        ASSERT_NE(host()->width(), width);
        EXPECT_TRUE(beside());
        EXPECT_FALSE(w->frameGeometry().intersects(host()->frameGeometry()));
    }

    // At the screen's right edge, the calculator moves over to leave the
    // viewer its room as the paper tape comes.
    const QRect screen = host()->screen()->availableGeometry();
    ASSERT_FALSE(m().flag(Flags::Printer));
    host()->move(host()->pos() + QPoint(screen.right() - w->frameGeometry().right(), 0));
    choose(MenuId::MViewRegisters);
    choose(MenuId::MViewRegisters);
    w = app->openViewer();
    ASSERT_EQ(w->frameGeometry().right(), screen.right());
    ASSERT_TRUE(beside());
    choose(MenuId::MViewPrinter);
    EXPECT_TRUE(beside());
    EXPECT_EQ(w->frameGeometry().right(), screen.right());

    const QPoint elsewhere = host()->frameGeometry().bottomLeft() + QPoint(0, 40);
    w->move(elsewhere);
    choose(MenuId::MViewPrinter);
    EXPECT_EQ(w->pos(), elsewhere);
}

// A viewer on the calculator's left stays on its left as the calculator
// grows and shrinks, though the right side has room.
TEST_F(MemoryViewerAppTest, TheViewerOnTheLeftStaysOnTheLeft) {
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    ASSERT_NE(w, nullptr);
    const QRect screen = host()->screen()->availableGeometry();
    host()->move(screen.center().x() - host()->width() / 2, host()->y());
    w->move(w->pos() + QPoint(host()->frameGeometry().left() - 1 - w->frameGeometry().right(),
                              host()->frameGeometry().top() - w->frameGeometry().top()));
    const auto onTheLeft = [&] {
        return w->frameGeometry().right() + 1 == host()->frameGeometry().left();
    };
    ASSERT_TRUE(onTheLeft());
    ASSERT_LT(host()->frameGeometry().right() + w->frameGeometry().width() + 600, screen.right());
    for (MenuId change :
         {MenuId::MViewPrinter, MenuId::MViewPrinter, MenuId::MViewLayOut, MenuId::MViewLayOut}) {
        SCOPED_TRACE(MenuIds::name(change).toStdString());
        const int width = host()->width();
        choose(change);
        ASSERT_NE(host()->width(), width);
        EXPECT_TRUE(onTheLeft());
    }
}

TEST_F(MemoryViewerAppTest, TheCloseBoxClearsTheOpenMark) {
    choose(MenuId::MViewRegisters);
    app->openViewer()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app->settings().bMemView);
    app->EnableMenuItems();
    EXPECT_FALSE(item(MenuId::MViewRegisters)->isChecked());
}

// Keys redraw the display twice each; the viewer refills once the events
// are done, with what they left.
TEST_F(MemoryViewerAppTest, DisplayUpdatesRefillTheViewerOncePerTurn) {
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    int refills = 0;
    QObject::connect(w->lbStack()->model(), &QAbstractItemModel::dataChanged, [&] { ++refills; });
    for (int code : {72, 73, 74}) {  // 1 2 3
        Calculator::ButDown(m(), KeyTable::indexOfCode(code));
        Calculator::ButUp(m(), KeyTable::indexOfCode(code));
    }
    EXPECT_TRUE(w->refreshPending());
    EXPECT_EQ(refills, 0);
    f.clock->advance(0);
    EXPECT_FALSE(w->refreshPending());
    EXPECT_EQ(refills, 1);
}

TEST_F(MemoryViewerAppTest, HiddenByMinimiseAndOffShownByOn) {
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    host()->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(app->settings().bMemView);
    host()->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(w->isVisible());

    // At the change notice, once the event is done.
    Calculator::CON(m());
    f.clock->advance(0);
    EXPECT_TRUE(w->isVisible());
    Calculator::PowerOff(m());
    f.clock->advance(0);
    EXPECT_FALSE(w->isVisible());
    // Show Memory Content closes a hidden viewer.
    choose(MenuId::MViewRegisters);
    EXPECT_FALSE(app->settings().bMemView);
}

// A screen reader's press of a viewer row does what a click does: the viewer
// comes to the front with the keyboard on that row, so that Down goes on
// from it and the keys typed there stay out of the calculator; once the
// keyboard is there, the reader is told the row as the focus, and then each
// row Down reaches.
TEST_F(MemoryViewerAppTest, APressOfARowThroughTheTreeGivesTheViewerTheKeyboard) {
    addProgram(m(), 0, {"LBL\"A\"", "RTN"});
    addProgram(m(), 0, {"LBL\"B\"", "X^2", "RTN"});
    setPointer(m(), 0, 1, 0);
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    f.clock->advance(0);
    ProgramTreeModel& programs = w->lbProgram()->programs();
    const QString x = m().calc.Stack[VarsCalculator::X];
    const struct {
        const char* name;
        QAbstractItemView* view;
        int row;  // the row pressed, among the rows shown
    } cases[] = {
        {"register 12", w->lbMemory(), 12},
        {"stack T", w->lbStack(), 0},
        {"program A", w->lbProgram(), 0},  // B open below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(host());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
        AccessibleEvents heard;
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(c.view);
        ASSERT_NE(rows->tableInterface(), nullptr);
        doFirstAction(rows->tableInterface()->cellAt(c.row, 0));
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::focusWidget(), c.view);
        f.clock->advance(0);
        QCoreApplication::processEvents();
        const auto focusedRow = [&] {
            const std::vector<AccessibleEvents::Event> told =
                heard.about(c.view, QAccessible::Focus);
            return told.empty() ? -2 : told.back().child;
        };
        EXPECT_EQ(focusedRow(), c.row);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_EQ(ViewerRowsAccessible::rowOf(*c.view, c.view->currentIndex()), c.row + 1);
        EXPECT_EQ(focusedRow(), c.row + 1);
        QTest::keyClicks(QApplication::focusWidget(), "5");
        EXPECT_EQ(m().calc.Stack[VarsCalculator::X], x);
    }
    // The program row pressed moved the pointer to A.
    EXPECT_EQ(m().calc.currPrg, 0);
    EXPECT_EQ(programs.rowSel(), 0);
}

// GTO . . in PRGM mode with the viewer open ends the program keyed (an END
// line comes) and leaves no program current, whose folder closes: a reader,
// who reads what an event tells once the turn is done, finds every row the
// tree told of still there, none of the rows that came and went with it.
TEST_F(MemoryViewerAppTest, GtoDotDotWithTheViewerOpenTellsOfNothingGone) {
    addProgram(m(), 0, {"LBL\"A\"", "STO 01", "RTN"});
    addCurrentProgram(m(), {"LBL\"B\"", "X^2", "RCL 02", "RTN"}, 2);
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    f.clock->advance(0);
    // A reader that has read the tree.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w->lbProgram());
    AccessibleEvents heard;
    for (int i = 0; i < tree->childCount(); ++i)
        tree->child(i)->text(QAccessible::Name);
    press(m(), {Key::Prgm});
    f.clock->advance(0);
    press(m(), {Key::Shift, Key::Rcl, Key::Dot, Key::Dot});
    f.clock->advance(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(m().calc.currPrg, -1);
    ASSERT_EQ(m().calc.userMemory().Prg[1]->Listing.last(), "END");
    EXPECT_FALSE(heard.all().empty());
    for (const AccessibleEvents::Event& e : heard.all())
        EXPECT_TRUE(AccessibleEvents::stillThere(e))
            << "event " << e.type << " of " << e.name.toStdString() << ", row " << e.row;
}

// A viewer left open at the last quit comes back with the first display,
// at its saved place.
TEST(MemoryViewerStartTest, AViewerSavedOpenReturnsAtItsPlace) {
    FaceResources resources;
    FakeServices f;
    Persistence p;
    p.prefLoad = [](Machine&, WorkbenchSettings& w) {
        w.bMemView = true;
        w.WCoord[2] = 140;
        w.WCoord[3] = 60;
        w.WCoord[4] = 500;
        w.WCoord[5] = 400;
    };
    App app(resources, f.take(), std::move(p));
    app.exitApplication = [](int) {};
    app.Event_Open();
    Calculator::Display(app.machine());
    f.clock->advance(0);  // the display's change notice
    WMemory* w = app.openViewer();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(140, 60, 500, 400));
    f.clock->advance(0);
    EXPECT_EQ(w->lbStack()->model()->rowCount(), 5);
}

}  // namespace
