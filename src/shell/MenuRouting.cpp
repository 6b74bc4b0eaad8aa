#include "shell/MenuRouting.h"

#include "controls/MenuTarget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace MenuRouting {

QList<MenuTarget*> targets() {
    QList<MenuTarget*> list;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* t = dynamic_cast<MenuTarget*>(w)) list.append(t);
        if (w->isWindow()) break;
    }
    if (MenuTarget* front = frontWindow(); front && !list.contains(front)) list.append(front);
    return list;
}

MenuTarget* frontWindow() {
    // A modal box or chooser that a window opens (a message, a question, a
    // file chooser) takes the activation for as long as it asks, but the
    // window it asks for stays in front as far as the menus go: its rules
    // hold meanwhile, or the host windows' when it is one of theirs. While
    // the application is not active (a click went to the desktop or to
    // another program) an application-modal window still stands in front of
    // its other windows: it holds the menus as it will when the activation
    // comes back.
    QWidget* front = QApplication::activeWindow();
    if (!front) front = QApplication::activeModalWidget();
    for (QWidget* w = front; w; w = w->parentWidget()->window()) {
        if (auto* target = dynamic_cast<MenuTarget*>(w)) return target;
        if (!w->isModal() || !w->parentWidget()) break;
    }
    return nullptr;
}

bool modalBlocks() {
    if (!QGuiApplication::modalWindow()) return false;
    // A platform's chooser is a modal window but no widget.
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || !dynamic_cast<MenuTarget*>(modal);
}

}  // namespace MenuRouting
