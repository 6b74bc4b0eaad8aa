#include "controls/AccessibleCache.h"

#include <QAccessible>
#include <QList>
#include <QWidget>

#include <climits>

namespace {

// Qt hands ids out one after the other from the first above INT_MAX (going
// back to it only after some two thousand million), and lists none.
constexpr QAccessible::Id kFirstId = QAccessible::Id(INT_MAX) + 1;

// An interface of nothing, registered only to learn the next id.
class Probe : public QAccessibleInterface {
  public:
    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
};

// The ids of every interface in the cache: those below the one a new
// registration gets that still name an interface.
QList<QAccessible::Id> cachedIds() {
    const QAccessible::Id next = QAccessible::registerAccessibleInterface(new Probe);
    QAccessible::deleteAccessibleInterface(next);
    QList<QAccessible::Id> ids;
    for (QAccessible::Id id = kFirstId; id >= kFirstId && id < next; ++id)
        if (QAccessible::accessibleInterface(id)) ids << id;
    return ids;
}

bool under(const QObject* object, const QWidget* window) {
    if (!object || !object->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(object);
    return widget == window || window->isAncestorOf(widget);
}

// The object an interface of no object of its own belongs to: its table's,
// or its parent's up to one that has one.
const QObject* ownerOf(const QAccessibleInterface* iface) {
    for (QAccessibleInterface* p = iface->parent(); p; p = p->parent())
        if (p->object()) return p->object();
    return nullptr;
}

}  // namespace

namespace AccessibleCache {

void removeUnder(const QWidget* window) {
    const QList<QAccessible::Id> ids = cachedIds();
    // The widgets' own first: a table's interface removes the cells it
    // keeps, which must not go behind its back; what is left of no object
    // of its own is kept by no one.
    for (QAccessible::Id id : ids)
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
            iface && under(iface->object(), window))
            QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : ids)
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
            iface && !iface->object() && under(ownerOf(iface), window))
            QAccessible::deleteAccessibleInterface(id);
}

}  // namespace AccessibleCache
