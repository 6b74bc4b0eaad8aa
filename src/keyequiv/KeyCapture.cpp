#include "keyequiv/KeyCapture.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

KeyCapture::KeyCapture(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("efKeyDown"));
    setAccessibleName(QStringLiteral("Type a key to add it to the selected calculator key"));
    setAccessibleDescription(
        QStringLiteral("Every key that types a character is added, Tab, Return and Escape too. "
                       "F6 leaves for the Default button; Tab then goes on to Clear, Cancel, "
                       "Save and back here."));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

bool KeyCapture::event(QEvent* event) {
    // A key that delivers text is a key to bind, even when it is some
    // command's shortcut elsewhere.
    if (event->type() == QEvent::ShortcutOverride &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void KeyCapture::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // The one way out by keyboard: a key that types no character, so that
    // it takes no key a user may bind.
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        QLineEdit::focusNextPrevChild(true);
        return;
    }
    emit typed(event->text());
}

void KeyCapture::inputMethodEvent(QInputMethodEvent* event) {
    // Composed characters (dead keys, input methods) arrive here, not as keys.
    const QString text = event->commitString();
    event->accept();
    if (!text.isEmpty()) emit typed(text);
}

bool KeyCapture::focusNextPrevChild(bool) {
    return false;  // Tab is a key to bind
}
