#include "controls/SdEditArea.h"

#include "controls/CellText.h"

#include <QTextCursor>

SdEditArea::SdEditArea(Machine& m, QWidget* parent) : QPlainTextEdit(parent), SdEditCommands(m) {
    CellText::keepSeparatorsOut(this);
}

bool SdEditArea::event(QEvent* event) {
    return claimEditShortcut(event) || QPlainTextEdit::event(event);
}

void SdEditArea::keyPressEvent(QKeyEvent* event) {
    if (!takeKey(event)) QPlainTextEdit::keyPressEvent(event);
}

void SdEditArea::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (selectsAllOnFocus(event)) selectAll();
}

void SdEditArea::contextMenuEvent(QContextMenuEvent* event) {
    showContextualMenu(this, event);
}

std::pair<int, int> SdEditArea::editSelection() const {
    const QTextCursor c = textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void SdEditArea::editReplace(const QString& text) {
    // An edit through the cursor keeps the scroll position and the undo
    // history of a long text.
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}
