#pragma once

#include "core/MenuId.h"

#include <optional>

class QAction;

// The id an action of the shared menu bar carries (a menu's or submenu's own
// action included), so that whoever holds the action (the bar, the windows
// that share its actions, the rules) knows which item it is without reading
// its object name.
namespace MenuAction {

// Gives the action its id, and the id's name as object name.
void mark(QAction* a, MenuId id);
// The action's id, or nothing for an action that is not the bar's.
std::optional<MenuId> idOf(const QAction* a);

}  // namespace MenuAction
