#include "controls/MenuAccessibility.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

class FirstItemFocus : public QObject {
  public:
    static constexpr char kName[] = "firstItemFocus";

    explicit FirstItemFocus(QMenu& menu) : QObject(&menu) {
        setObjectName(QLatin1String(kName));
        menu.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || QGuiApplication::mouseButtons() != Qt::NoButton)
            return false;
        auto* menu = static_cast<QMenu*>(watched);
        // Once the menu has told that it opened, the item it lights is told
        // as the focus. Down lights the first item a user can choose, over
        // separators and disabled items, and opens no submenu, where
        // setActiveAction would open the first item's.
        QMetaObject::invokeMethod(
            menu,
            [menu] {
                if (!menu->isVisible() || menu->activeAction()) return;
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &down);
            },
            Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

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

void focusFirstItem(QMenu& menu) {
    if (!menu.findChild<QObject*>(QLatin1String(FirstItemFocus::kName), Qt::FindDirectChildrenOnly))
        new FirstItemFocus(menu);
}

}  // namespace MenuAccessibility
