#pragma once

class QMenu;
class QWidget;

// Assistive technology sees a menu item through an object that Qt makes once
// per action and binds to the menu or menu bar that showed the action first.
// When that one goes, the object is left dead, and every other menu or bar
// that shows the action lists a child without a name or role. So a menu or
// bar that shares its actions with others (every window's bar and the
// contextual menus show the one bar's menus and items) releases, as it goes,
// the objects bound to it: the next menu or bar asked makes them anew, bound
// to itself.
namespace MenuAccessibility {

// Drops the objects of the menu's or bar's actions that are bound to it.
// Called from its destructor, while the actions are still its own (they are
// gone by the time it tells that it is destroyed).
void releaseItems(QWidget& menu);

// Names a menu's pop-up by its title, which is how a screen reader reads a
// submenu. Qt names a pop-up by its window title only, which a menu shown
// from a bar or from another menu never has; a reader then makes do with
// the pop-up's first item (the placeholder of a list not built yet).
void nameByTitle(QMenu& menu);

// Gives the menu's first item the keyboard each time the menu opens with no
// mouse button held: from the keyboard (Space on a button, the Menu key) or
// by a screen reader's press. Opened so, a menu would show with no item
// under the keyboard, and a reader would hear nothing until Down; a pop-up
// list puts its row under the keyboard at once, and so does this menu. A
// menu the mouse opens shows as the platform's do, no item lit.
void focusFirstItem(QMenu& menu);

}  // namespace MenuAccessibility
