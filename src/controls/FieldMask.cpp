/*
 * Checks a line edit's text after each change and undoes a refused one a turn of the event loop
 * later.
 */
#include "controls/FieldMask.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>

#include <memory>

namespace FieldMask {

void keep(QLineEdit& field) {
    auto kept = std::make_shared<QString>(field.text());
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field, kept] {
        QString text = field.text();
        int at = field.cursorPosition();
        const QValidator* validator = field.validator();
        // Intermediate text passes too; validate() may alter its copies, so the field's own text
        // is kept.
        if (!validator || validator->validate(text, at) != QValidator::Invalid) {
            *kept = field.text();
            return;
        }
        putBack(field, *kept);
    });
}

void putBack(QLineEdit& field, const QString& text) {
    const QString refused = field.text();
    // Ends the round when the kept text is itself refused: setting it back lands here again.
    if (refused == text) return;
    QTimer::singleShot(0, &field, [&field, refused, text] {
        if (field.text() == refused) field.setText(text);
    });
}

}  // namespace FieldMask
