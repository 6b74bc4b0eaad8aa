/*
 * Maps the Edit menu's items to captions, keys and contextual menus, and finds the control that
 * answers them. A shortcut key takes two steps: claimShortcut accepts the ShortcutOverride event,
 * so that Qt delivers the key as an ordinary press, and runKey then turns that press into its item
 * and runs it. Keys, contextual menus and the menu bar's enabling all ask the target's enabled(),
 * so they agree on what can be done.
 */
#include "controls/EditMenu.h"

#include "controls/CommandGate.h"
#include "controls/EditCommandTarget.h"
#include "controls/MenuAccessibility.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace EditMenu {

QString caption(MenuId item) {
    switch (item) {
        case kCut:
            return QStringLiteral("Cut");
        case kCopy:
            return QStringLiteral("Copy");
        case kPaste:
            return QStringLiteral("Paste");
        case kClear:
            return QStringLiteral("Clear");
        case kSelectAll:
            return QStringLiteral("Select All");
        default:
            return MenuIds::name(item);
    }
}

// Clear has no key here: a plain Delete press gives nothing and stays with the control's own key
// handling.
std::optional<MenuId> commandOfKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Cut)) return kCut;
    if (event->matches(QKeySequence::Copy)) return kCopy;
    if (event->matches(QKeySequence::Paste)) return kPaste;
    if (event->matches(QKeySequence::SelectAll)) return kSelectAll;
    return {};
}

bool claimShortcut(QEvent* event) {
    // The type is tested first because only then is the cast to QKeyEvent valid.
    if (event->type() != QEvent::ShortcutOverride || !commandOfKey(static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}

bool runKey(EditCommandTarget& target, const QKeyEvent* event) {
    const std::optional<MenuId> item = commandOfKey(event);
    if (!item) return false;
    // An item the target leaves to others counts as disabled here, yet its key is still consumed.
    if (target.enabled(*item).value_or(false)) target.handleCommand(*item);
    return true;
}

namespace {

QKeySequence shortcutOf(MenuId item) {
    switch (item) {
        case kCut:
            return QKeySequence::Cut;
        case kCopy:
            return QKeySequence::Copy;
        case kPaste:
            return QKeySequence::Paste;
        case kSelectAll:
            return QKeySequence::SelectAll;
        default:
            return {};
    }
}

}  // namespace

// Each action keeps target by reference, so target must live as long as the menu.
QMenu* build(QWidget* parent, std::initializer_list<std::optional<MenuId>> items,
             EditCommandTarget& target) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuAccessibility::focusFirstItem(*menu);
    for (const std::optional<MenuId>& item : items) {
        if (!item) {
            menu->addSeparator();
            continue;
        }
        const MenuId id = *item;
        QAction* a = menu->addAction(caption(id));
        a->setObjectName(MenuIds::name(id));
        // The key is shown as a hint; the control's own key handling runs it.
        a->setShortcut(shortcutOf(id));
        // Limits the key to the menu itself, so that it does not compete with the menu bar's
        // action for the same key.
        a->setShortcutContext(Qt::WidgetShortcut);
        // Read once, while building: a menu kept for later would show stale enabling.
        a->setEnabled(target.enabled(id).value_or(false));
        // The menu may outlive the press that made it; the action lives as
        // long as the menu, and the menu no longer than its parent control.
        // An item pressed through the tree under a question is refused, as
        // the control's other commands are.
        QObject::connect(a, &QAction::triggered, menu, [&target, id, parent] {
            if (!parent || CommandGate::open(*parent)) target.handleCommand(id);
        });
    }
    return menu;
}

EditCommandTarget* targetOf(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* t = dynamic_cast<EditCommandTarget*>(w)) return t;
        // The window itself has been tried by now; stopping here keeps a dialog's focus from
        // reaching a control in the window that owns it.
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace EditMenu

void EditCommandTarget::enableMenuItems(MenuItems& items) {
    using namespace EditMenu;
    // An item the control answers with nothing keeps the state it already has in items.
    for (MenuId item : {kCut, kCopy, kPaste, kClear, kSelectAll})
        if (const std::optional<bool> on = enabled(item)) items.setEnabled(item, *on);
}
