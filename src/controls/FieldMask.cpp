#include "controls/FieldMask.h"

#include <QLineEdit>
#include <QValidator>

#include <memory>

namespace FieldMask {

void keep(QLineEdit& field) {
    auto kept = std::make_shared<QString>(field.text());
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field, kept] {
        // Read, not the signal's text: an earlier receiver may have put the
        // field back already.
        QString text = field.text();
        int at = field.cursorPosition();
        const QValidator* validator = field.validator();
        if (!validator || validator->validate(text, at) != QValidator::Invalid) {
            *kept = field.text();
            return;
        }
        // Put back, the kept text comes here once more: taken, it is kept
        // again; the field's first text, refused, is set again as it stands,
        // which changes nothing and tells nothing.
        field.setText(*kept);
    });
}

}  // namespace FieldMask
