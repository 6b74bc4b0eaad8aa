#include "controls/GuardedDialog.h"

#include <QGuiApplication>
#include <QWindow>

bool GuardedDialog::closable(const QWidget& window) {
    const QWindow* own = window.window()->windowHandle();
    const QWindow* top = QGuiApplication::modalWindow();
    // Every modal window of the application blocks all the others: the one
    // shown last decides, unless it is the window itself or one of its own
    // children.
    return !own || !top || top == own || top->isAncestorOf(own, QWindow::IncludeTransients);
}

void GuardedDialog::done(int result) {
    if (closable()) QDialog::done(result);
}
