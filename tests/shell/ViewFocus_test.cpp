#include "controls/ExpandLB.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "memview/ViewerList.h"
#include "memview/WMemory.h"
#include "printer/cTape.h"
#include "shell/StartedApp.h"

#include <QCursor>
#include <QMenuBar>
#include <QTest>

#include <cmath>

namespace {

constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;

// The paper tape shown with rows on it, and the pointer resting over its
// list, where the user last moved it.
struct ViewFocusTest : StartedApp {
    void SetUp() override {
        StartedApp::SetUp();
        m().tape.append(QStringLiteral("END"), QStringLiteral("Program"));
        m().tape.append(QStringLiteral("*"), QStringLiteral("X=30.0000"));
        choose(MenuId::MViewPrinter);
        host()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
    }
    ExpandLB* list() { return face()->cPaperTape()->lbTape(); }
    // The user moves the pointer onto the tape's list: it takes the keyboard.
    void pointAtTheTape() {
        const QPoint middle = list()->viewport()->mapToGlobal(list()->viewport()->rect().center());
        for (const QPoint at : {middle + QPoint(3, 3), middle}) {
            QCursor::setPos(at);
            QCoreApplication::processEvents();
        }
    }
    // ... and clicks the row under it: the list takes the keyboard.
    void clickTheTape() {
        pointAtTheTape();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->viewport()->mapFromGlobal(QCursor::pos()));
    }
    bool pointerOverTheTape() {
        return list()->isVisible() &&
               list()->rect().contains(list()->mapFromGlobal(QCursor::pos()));
    }
    // What has the keyboard once the window system is done.
    QWidget* typedInto() {
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : host();
    }
    void keys(QKeyCombination key) {
        QTest::keyClick(typedInto(), key.key(), key.keyboardModifiers());
    }
    // Typed as the user types, each key released before the next.
    void type(const char* text, Qt::KeyboardModifiers modifiers = {}) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(typedInto(), *c, modifiers);
            f.clock->advance(100);
        }
    }
    double stack(int level) { return Cell::value(m().calc.Stack[level]); }
};

}  // namespace

// Whatever had the keyboard before (the tape's list the pointer rests on), a
// view switch or a new layout leaves it to the calculator, as a start does:
// Copy and Paste then act on the display, not on a tape row out of sight.
TEST_F(ViewFocusTest, EveryViewChangeGivesTheKeyboardToTheCalculator) {
    const struct {
        const char* name;
        std::function<void()> change;
        // The new window's tape stands under the resting pointer.
        bool underPointer = false;
    } cases[] = {
        {"Ctrl+W", [&] { keys(Qt::CTRL | Qt::Key_W); }, true},
        {"Ctrl+M", [&] { keys(Qt::CTRL | Qt::Key_M); }, true},
        {"Normal Window Mode",
         [&] {
             // Chosen in the frameless window's contextual menu.
             QMenu* menu = app->ConstructContextualMenu();
             QAction* normal = nullptr;
             for (QAction* a : menu->actions())
                 if (a->menu() && a->text() == QLatin1String("View"))
                     for (QAction* b : a->menu()->actions())
                         if (b->objectName() == QLatin1String("MViewDefault")) normal = b;
             ASSERT_NE(normal, nullptr);
             delete menu;
             normal->trigger();
         },
         true},
        {"Ctrl+L", [&] { keys(Qt::CTRL | Qt::Key_L); }},
        {"Ctrl+L again", [&] { keys(Qt::CTRL | Qt::Key_L); }},
        {"Ctrl+3", [&] { keys(Qt::CTRL | Qt::Key_3); }},
        {"Ctrl+D", [&] { keys(Qt::CTRL | Qt::Key_D); }},
        {"Ctrl+I", [&] { keys(Qt::CTRL | Qt::Key_I); }},
        {"Ctrl+1", [&] { keys(Qt::CTRL | Qt::Key_1); }},
        {"Ctrl+2", [&] { keys(Qt::CTRL | Qt::Key_2); }},
        {"Ctrl+T twice",
         [&] {
             keys(Qt::CTRL | Qt::Key_T);
             keys(Qt::CTRL | Qt::Key_T);
         }},
        {"a reset's new layout", [&] { choose(MenuId::MEditReset); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m().setFlag(Flags::Printer, true);
        app->hosts().refit();
        clickTheTape();
        ASSERT_TRUE(list()->hasFocus());
        c.change();
        // The switch runs 100 ms later; the new window opens where the old one
        // stood, its tape under the resting pointer.
        f.clock->advance(100);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
        QCoreApplication::processEvents();
        if (c.underPointer) {
            EXPECT_TRUE(pointerOverTheTape());
        }
        EXPECT_EQ(QApplication::focusWidget(), face());
        EXPECT_EQ(host()->focusWidget(), face());
    }
    // The pointer passing over the list leaves the keyboard where it is; a
    // click gives it to the list.
    m().setFlag(Flags::Printer, true);
    app->hosts().refit();
    pointAtTheTape();
    EXPECT_EQ(QApplication::focusWidget(), face());
    clickTheTape();
    EXPECT_TRUE(list()->hasFocus());
}

// Alt with a letter presses the calculator key of that letter, after the
// pointer crossed the tape and after the memory viewer opened as much as
// before; an Alt combination that types no character of a key equivalence
// leaves the calculator alone.
TEST_F(ViewFocusTest, AltWithALetterPressesTheKeyOfThatLetter) {
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"at the calculator", [] {}},
        {"after the pointer crossed the tape", [&] { pointAtTheTape(); }},
        {"after Ctrl+R", [&] { keys(Qt::CTRL | Qt::Key_R); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        type("2\r3");
        type("f", Qt::AltModifier);
        EXPECT_EQ(stack(X), 2);
        EXPECT_EQ(stack(Y), 3);
        type("e", Qt::AltModifier);
        EXPECT_NEAR(stack(X), std::log(2.0), 1e-9);
        keys(Qt::ALT | Qt::Key_Left);
        type("G", Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_NEAR(stack(X), std::log(2.0), 1e-9);
        EXPECT_EQ(stack(Y), 3);
    }
}

// Show Memory Content opens the viewer beside the calculator, which keeps
// the keyboard: the number being keyed goes on. A click into the viewer
// gives it the keyboard.
TEST_F(ViewFocusTest, TypingGoesOnReachingTheCalculatorAfterTheViewerOpens) {
    type("12");
    keys(Qt::CTRL | Qt::Key_R);
    WMemory* viewer = app->openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    type("345\r");
    EXPECT_EQ(stack(X), 12345);
    EXPECT_EQ(stack(Y), 12345);

    // The window manager activates the window clicked into.
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::mouseClick(viewer->lbStack()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(viewer->isAncestorOf(typedInto()));
    type("6");
    EXPECT_EQ(stack(X), 12345);
}

// File opened by a click on its title and closed with Escape, or left by a
// click on one of its items, leaves the keyboard with the calculator: 5
// ENTER keys 5, and U 3 Enter keys no menu command.
TEST_F(ViewFocusTest, AMenuClosedByEscapeOrItsCommandGivesTheKeyboardBack) {
    QMenuBar* bar = host()->menuBar();
    ASSERT_NE(bar, nullptr);
    QMenu* file = item(MenuId::MenuFile)->menu();
    const QPoint title = bar->actionGeometry(file->menuAction()).center();
    const struct {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"Escape", [&] { QTest::keyClick(file, Qt::Key_Escape); }},
        {"Load Memory File..., cancelled",
         [&] {
             QAction* load = item(MenuId::MFileLoadMem);
             QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(load).center());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
        c.close();
        EXPECT_FALSE(file->isVisible());
        // The window system gives the window back its activation.
        host()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
        EXPECT_EQ(typedInto(), face());
        type("5\r");
        EXPECT_EQ(stack(X), 5);
        type("U3\r");
        EXPECT_EQ(stack(X), 3);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
