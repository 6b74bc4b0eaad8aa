#include "controls/MenuAccessibility.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QWidget>

namespace MenuAccessibility {

void releaseItems(QWidget& menu) {
    for (QAction* action : menu.actions()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action);
        if (!item) continue;
        // An item's parent is the menu it is bound to.
        const QAccessibleInterface* owner = item->parent();
        if (owner && owner->object() == &menu)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }
}

void nameByTitle(QMenu& menu) {
    menu.setAccessibleName(menu.title());
}

}  // namespace MenuAccessibility
