#include "controls/SdEditField.h"

#include "controls/CellText.h"
#include "core/Bounds.h"
#include "core/Machine.h"
#include "core/ValueInput.h"

#include <QMouseEvent>
#include <QValidator>

namespace {

// What comes in round Paste (a drop, an input method) reaches the field
// whole, its text with what was there. A line feed (alone or after a CR) and
// a Tab become blanks, as Paste makes them; a lone CR is the calculator's ∆
// and may stand in a name already, so it stays. Then the characters that are
// not the calculator's go, the caret kept after what it followed.
QString nameText(QStringView text) {
    QString blanks = text.toString();
    blanks.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    blanks.replace(QLatin1Char('\n'), QLatin1Char(' '));
    blanks.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return ValueInput::cellText(blanks);
}

class CalculatorCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        QString kept = nameText(input);
        if (kept != input) {
            pos = int(nameText(QStringView(input).left(pos)).size());
            input = std::move(kept);
        }
        return Acceptable;
    }
};

}  // namespace

SdEditField::SdEditField(Machine& m, QWidget* parent) : QLineEdit(parent), SdEditCommands(m) {
    setValidator(new CalculatorCharacters(this));
    setMaxLength(Bounds::kName);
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
    const std::optional<QString> pasted = middleClickText(event);
    if (!pasted) return QLineEdit::mouseReleaseEvent(event);
    deselect();
    pasteText(*pasted);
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
    // Line ends and Tabs become blanks, as in a code cell, so that the
    // words of a pasted text stay apart. insert() replaces the selection and
    // keeps the field's undo history, which the validator's cleaning would
    // not; it would also cut what does not fit without a word, maybe inside
    // a character.
    const int room = maxLength() - int(this->text().size()) + int(selectedText().size());
    const QString clean = ValueInput::cellText(CellText::flatten(text));
    insert(Bounds::cut(clean, room));
    if (clean.size() > room)
        machine().dialogs().message(CellText::cutMessage(maxLength(), u"A name"));
}
