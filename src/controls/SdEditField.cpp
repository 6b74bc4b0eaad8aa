#include "controls/SdEditField.h"

SdEditField::SdEditField(Machine& m, QWidget* parent) : QLineEdit(parent), SdEditCommands(m) {}

bool SdEditField::event(QEvent* event) {
    return claimEditShortcut(event) || QLineEdit::event(event);
}

void SdEditField::keyPressEvent(QKeyEvent* event) {
    if (!takeKey(event)) QLineEdit::keyPressEvent(event);
}

void SdEditField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (selectsAllOnFocus(event)) selectAll();
}

void SdEditField::contextMenuEvent(QContextMenuEvent* event) {
    showContextualMenu(this, event);
}

std::pair<int, int> SdEditField::editSelection() const {
    if (!hasSelectedText()) return {cursorPosition(), 0};
    return {selectionStart(), selectionLength()};
}

void SdEditField::editReplace(const QString& text) {
    // insert() replaces the selection and keeps the field's undo history.
    insert(text);
}
