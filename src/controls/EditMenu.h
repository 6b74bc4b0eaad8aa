#pragma once

#include "core/MenuId.h"

#include <QString>

#include <initializer_list>
#include <optional>

class EditCommandTarget;
class QEvent;
class QKeyEvent;
class QMenu;
class QWidget;

// What the shared controls have in common about the Edit menu: the items
// and their captions, their contextual menus, and the standard shortcut keys
// that must reach the focused control's own handlers rather than the
// widget's built-in editing.
namespace EditMenu {

inline constexpr MenuId kCut = MenuId::MEditCut;
inline constexpr MenuId kCopy = MenuId::MEditCopy;
inline constexpr MenuId kPaste = MenuId::MEditPaste;
inline constexpr MenuId kClear = MenuId::MEditClear;
inline constexpr MenuId kSelectAll = MenuId::MEditSelectAll;
// Stands for a separator in a list of items.
inline constexpr std::nullopt_t kSeparator = std::nullopt;

// Runs the Edit command on a control that has the five handlers; false for
// any other item.
template <typename Control>
bool runCommand(Control& control, MenuId item) {
    switch (item) {
        case kCut:
            return control.MEditCut_Action();
        case kCopy:
            return control.MEditCopy_Action();
        case kPaste:
            return control.MEditPaste_Action();
        case kClear:
            return control.MEditClear_Action();
        case kSelectAll:
            return control.MEditSelectAll_Action();
        default:
            return false;
    }
}

// The item's caption as the Edit menu shows it.
QString caption(MenuId item);

// The Edit item a key press stands for (Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A and
// the platform's other standard keys for them), or nothing.
std::optional<MenuId> commandOfKey(const QKeyEvent* event);

// Claims a shortcut key of the Edit items from the menu bar's shortcuts (a
// ShortcutOverride event), so that it reaches the focused control's own key
// handling; true when claimed.
bool claimShortcut(QEvent* event);

// Runs the Edit command of a shortcut key on the target when the target
// enables it; a disabled command's key does nothing. True when the key was
// one of those shortcuts, so that the caller consumes it.
bool runKey(EditCommandTarget& target, const QKeyEvent* event);

// A contextual menu of the items in order, kSeparator for a separator; each
// carries its item's name as object name, its caption and the target's
// enabling, and runs the target's command when chosen. The menu deletes
// itself once closed when shown with popup().
QMenu* build(QWidget* parent, std::initializer_list<std::optional<MenuId>> items,
             EditCommandTarget& target);

// The control that serves the Edit menu for the focus widget: the widget or
// the nearest of its parents that is a target (a grid list's cell editor
// answers through its list). Null when there is none in the window.
EditCommandTarget* targetOf(QWidget* focus);

}  // namespace EditMenu
