#include "controls/SdEditField.h"

#include "core/ValueInput.h"

#include <QMouseEvent>
#include <QValidator>

namespace {

// Whatever comes in by a way other than the Edit menu's Paste (a drop, the
// selection's middle-click paste, an input method) loses the characters
// that are not the calculator's, the caret kept after what it followed.
class CalculatorCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        QString kept = ValueInput::cellText(input);
        if (kept.size() != input.size()) {
            pos = int(ValueInput::cellText(QStringView(input).left(pos)).size());
            input = std::move(kept);
        }
        return Acceptable;
    }
};

}  // namespace

SdEditField::SdEditField(Machine& m, QWidget* parent) : QLineEdit(parent), SdEditCommands(m) {
    setValidator(new CalculatorCharacters(this));
}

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

void SdEditField::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<QString> pasted = middleClickText(event, isReadOnly());
    if (!pasted) return QLineEdit::mouseReleaseEvent(event);
    deselect();
    editReplace(*pasted);
    event->accept();
}

void SdEditField::contextMenuEvent(QContextMenuEvent* event) {
    showContextualMenu(this, event);
}

std::pair<int, int> SdEditField::editSelection() const {
    if (!hasSelectedText()) return {cursorPosition(), 0};
    return {selectionStart(), selectionLength()};
}

void SdEditField::editReplace(const QString& text) {
    // insert() replaces the selection and keeps the field's undo history,
    // which the validator's cleaning would not.
    insert(ValueInput::cellText(text));
}
