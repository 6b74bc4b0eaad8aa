/*
 * Announces a new cell while its own index stands in as the table's child count.
 */
#include "controls/ModelTableAccessible.h"

#include <QScopedValueRollback>

void ModelTableAccessible::tellCreated(QAccessibleInterface* cell) {
    // The index is computed before telling_ changes; leaving the scope restores the earlier value.
    const QScopedValueRollback<int> place(telling_, indexOfChild(cell));
    QAccessibleEvent added(cell, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&added);
}

void* ModelTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}
