#include "controls/ExpandLB.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "printer/cTape.h"
#include "shell/StartedApp.h"

#include <QCursor>
#include <QTest>

namespace {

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
    bool pointerOverTheTape() {
        return list()->isVisible() &&
               list()->rect().contains(list()->mapFromGlobal(QCursor::pos()));
    }
    void keys(QKeyCombination key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : host(), key.key(), key.keyboardModifiers());
    }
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
        pointAtTheTape();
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
    // The pointer moved over the list again makes it the keyboard's target.
    m().setFlag(Flags::Printer, true);
    app->hosts().refit();
    pointAtTheTape();
    EXPECT_TRUE(list()->hasFocus());
}
