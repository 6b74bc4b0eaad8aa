#include "controls/ItemViewParts.h"

#include "controls/ModelTableAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>

namespace {

class ViewPartAccessible : public QAccessibleWidget {
  public:
    explicit ViewPartAccessible(QWidget* part) : QAccessibleWidget(part) {}

    // The first widget above the view that places its children, past the
    // views a header view stands in.
    QAccessibleInterface* parent() const override {
        QWidget* above = widget()->parentWidget();
        while (above && qtView(above))
            above = above->parentWidget();
        return QAccessible::queryAccessibleInterface(above ? static_cast<QObject*>(above) : qApp);
    }

    // An item view whose accessibility is Qt's own.
    static bool qtView(QWidget* widget) {
        return qobject_cast<QAbstractItemView*>(widget) &&
               !dynamic_cast<ModelTableAccessible*>(QAccessible::queryAccessibleInterface(widget));
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* part = static_cast<QWidget*>(object);
    // Only the view's own parts, not a window it holds: Qt's table places
    // none of its children.
    if (part->isWindow() || !part->parentWidget() ||
        !ViewPartAccessible::qtView(part->parentWidget()))
        return nullptr;
    return new ViewPartAccessible(part);
}

}  // namespace

namespace ItemViewParts {

void install() {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

}  // namespace ItemViewParts
