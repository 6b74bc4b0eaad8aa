#include "controls/SdEditArea.h"

#include "controls/CellText.h"

#include <QKeyEvent>
#include <QTextCursor>

SdEditArea::SdEditArea(Machine& m, QWidget* parent) : QPlainTextEdit(parent), SdEditCommands(m) {
    CellText::keepSeparatorsOut(this);
}

bool SdEditArea::event(QEvent* event) {
    return claimEditShortcut(event) || QPlainTextEdit::event(event);
}

void SdEditArea::keyPressEvent(QKeyEvent* event) {
    // Where Tab is the field's own, Ctrl+Tab and Ctrl+Shift+Tab go on to the
    // next and the previous control, as they leave a grid list; else they
    // would reach the editor's tab panel and change its page.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !tabChangesFocus() && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(!back);
        return;
    }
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
