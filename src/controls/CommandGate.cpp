#include "controls/CommandGate.h"

#include <QGuiApplication>
#include <QSignalBlocker>
#include <QWindow>

namespace CommandGate {

bool open(const QWidget& control) {
    const QWindow* own = control.window()->windowHandle();
    const QWindow* top = QGuiApplication::modalWindow();
    // Every modal window of the application blocks all the others: the one
    // shown last decides, unless it is the window itself or one of its own
    // children.
    return !own || !top || top == own || top->isAncestorOf(own, QWindow::IncludeTransients);
}

void untoggle(QAbstractButton& button) {
    if (!button.isCheckable()) return;
    const QSignalBlocker quiet(button);
    button.setChecked(!button.isChecked());
}

}  // namespace CommandGate
