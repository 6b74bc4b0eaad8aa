#include "shell/MenuRouting.h"

#include "controls/MenuTarget.h"

#include <QApplication>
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
    return dynamic_cast<MenuTarget*>(QApplication::activeWindow());
}

}  // namespace MenuRouting
