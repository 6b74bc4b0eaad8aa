/*
 * Runs the edit commands of a text field on the calculator's clipboard, through the virtual hooks
 * by which the field supplies its text, its selection and the changes to them. A key passes here
 * twice: claimEditShortcut is asked from the field's event(), then takeKey from its keyPressEvent,
 * ahead of the widget's own handling. Edit keys and menu choices go through EditMenu, which is
 * handed this object as the target. A command that changes the text does so by editReplace and
 * sets needSave_ with it.
 */
#include "controls/SdEditCommands.h"

#include "controls/ControlFeedback.h"
#include "controls/EditMenu.h"
#include "core/Machine.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QString kSound3 = QStringLiteral("Sound3");

}  // namespace

bool SdEditCommands::MEditClear_Action() {
    ControlFeedback::click(m_, kSound3);
    if (editSelection().second > 0) {
        // An empty replacement removes the selection; the clipboard keeps what it had, which sets
        // Clear apart from Cut.
        editReplace(QString());
        needSave_ = true;
        ControlFeedback::say(m_, QStringLiteral("Clear Selection"));
    } else {
        ControlFeedback::say(m_, QStringLiteral("Select Text to clear!"));
    }
    return true;
}

bool SdEditCommands::MEditCopy_Action() {
    return copySelection(false);
}

bool SdEditCommands::MEditCut_Action() {
    return copySelection(true);
}

bool SdEditCommands::copySelection(bool cut) {
    ControlFeedback::click(m_, kSound3);
    const auto [start, length] = editSelection();
    if (length > 0) {
        // The clipboard is filled before the removal, which ends the selection that start and
        // length describe. With "abcdef", start 2 and length 3, it takes "cde".
        m_.clipboard().setText(editText().mid(start, length));
        if (cut) {
            editReplace(QString());
            needSave_ = true;
        }
        ControlFeedback::say(m_, cut ? QStringLiteral("Cut Selection to Clipboard")
                                     : QStringLiteral("Copy Selection to Clipboard"));
    } else {
        ControlFeedback::say(
            m_, cut ? QStringLiteral("Select text to Cut") : QStringLiteral("Select text to Copy"));
    }
    return true;
}

bool SdEditCommands::MEditPaste_Action() {
    return pasteText(m_.clipboard().text());
}

bool SdEditCommands::pasteText(const QString& text) {
    // An empty text must not reach editReplace: it would delete the selection, as Clear does.
    if (!text.isEmpty()) {
        editReplace(text);
        needSave_ = true;
        ControlFeedback::say(m_, QStringLiteral("Paste Text"));
    } else {
        ControlFeedback::say(m_, QStringLiteral("No text to Paste!"));
    }
    return true;
}

bool SdEditCommands::MEditSelectAll_Action() {
    editSelectAll();
    return true;
}

bool SdEditCommands::handleCommand(MenuId item) {
    return EditMenu::runCommand(*this, item);
}

std::optional<bool> SdEditCommands::enabled(MenuId item) const {
    if (item == EditMenu::kCopy) return editSelection().second > 0;
    if (item == EditMenu::kCut || item == EditMenu::kClear)
        return !editReadOnly() && editSelection().second > 0;
    if (item == EditMenu::kPaste) return !editReadOnly() && !m_.clipboard().text().isEmpty();
    if (item == EditMenu::kSelectAll) return !editText().isEmpty();
    // No answer, rather than false, for an item that is not one of the five above.
    return std::nullopt;
}

QMenu* SdEditCommands::ConstructContextualMenu(QWidget* parent) {
    using namespace EditMenu;
    return build(parent, {kCut, kSeparator, kCopy, kPaste, kClear, kSeparator, kSelectAll}, *this);
}

bool SdEditCommands::claimEditShortcut(QEvent* event) {
    return EditMenu::claimShortcut(event);
}

bool SdEditCommands::selectsAllOnFocus(const QFocusEvent* event) {
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
}

bool SdEditCommands::takeKey(QKeyEvent* event) {
    // KeyDown is asked only when runKey declined the key, and an unset KeyDown counts as
    // declining.
    if (!EditMenu::runKey(*this, event) && !(KeyDown && KeyDown(event))) return false;
    event->accept();
    return true;
}

std::optional<QString> SdEditCommands::middleClickText(const QMouseEvent* event) const {
    if (event->button() != Qt::MiddleButton || editReadOnly()) return std::nullopt;
    std::optional<QString> text = m_.clipboard().selection();
    // An empty selection answers like a missing one, so that the field falls back to its own
    // handling of the release.
    if (text && text->isEmpty()) return std::nullopt;
    return text;
}

void SdEditCommands::showContextualMenu(QWidget* field, QContextMenuEvent* event) {
    // popup() returns at once, without waiting for a choice, so the menu has to outlive this call.
    ConstructContextualMenu(field)->popup(event->globalPos());
    event->accept();
}
