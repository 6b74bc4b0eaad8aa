/*
 * Presents the field to assistive technology as a text whose value is always whole, even while the
 * screen shows it elided.
 */
#include "controls/ElidedFieldAccessible.h"

ElidedFieldAccessible::ElidedFieldAccessible(ElidedField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

QString ElidedFieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return field()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State ElidedFieldAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = false;
    s.readOnly = true;
    return s;
}

void* ElidedFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast adjusts the pointer to the text interface's base; a plain this would point at the
    // wrong part of the object.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}
