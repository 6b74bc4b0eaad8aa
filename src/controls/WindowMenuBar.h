#pragma once

#include <QMenuBar>
#include <QPointer>

// A window that shows the shared menu bar above its content: the normal host
// window and the editor. Where the platform puts menu bars outside windows
// the bar takes no room in the window.
namespace WindowMenuBar {

// The height the bar takes at the window's top.
inline int height(const QMenuBar* bar) {
    if (!bar || bar->isNativeMenuBar()) return 0;
    return bar->sizeHint().height();
}

// Puts bar into the window in place of the one held (deleted); null removes
// it. False when bar is the one held already.
inline bool replace(QPointer<QMenuBar>& held, QMenuBar* bar, QWidget* window) {
    if (held == bar) return false;
    delete held.data();
    held = bar;
    if (bar) {
        bar->setParent(window);
        bar->show();
    }
    return true;
}

}  // namespace WindowMenuBar
