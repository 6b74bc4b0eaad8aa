#include "keyequiv/Wkeys.h"
#include "shell/StartedApp.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>

// A screen reader finds each of the application's windows as a window or a
// dialog: it names the window a control is in, and lists the windows to go
// to, by that role.

namespace {

struct WindowRolesTest : StartedApp {
    // The role of every window that shows, but the pop-ups and tips.
    void expectWindowsReadAsWindows(const char* when) {
        SCOPED_TRACE(when);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowType() == Qt::Popup ||
                top->windowType() == Qt::ToolTip)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(top);
            ASSERT_NE(iface, nullptr);
            const QAccessible::Role role = iface->role();
            EXPECT_TRUE(role == QAccessible::Window || role == QAccessible::Dialog)
                << top->metaObject()->className() << " reads as role " << role;
        }
    }
};

}  // namespace

TEST_F(WindowRolesTest, EveryWindowReadsAsAWindowOrADialog) {
    for (HostWindow::Kind kind :
         {HostWindow::Kind::Float, HostWindow::Kind::Box, HostWindow::Kind::Main}) {
        app->hosts().switchNow(kind);
        expectWindowsReadAsWindows("a host");
    }
    bool printing = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        printing = true;
        expectWindowsReadAsWindows("Print Setup");
        modal->close();
    });
    choose(MenuId::MFilePrint);
    EXPECT_TRUE(printing);

    choose(MenuId::MViewRegisters);
    ASSERT_NE(app->openViewer(), nullptr);
    ASSERT_NE(app->showEditor(0), nullptr);
    choose(MenuId::MEditPref);
    choose(MenuId::MEditAbout);
    Wkeys keys(m(), resources);
    keys.show();
    expectWindowsReadAsWindows("the workbench's windows");
}
