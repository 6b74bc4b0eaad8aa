#pragma once

#include "controls/MenuItems.h"

// A control or a window that takes commands of the shared menu bar.
//
// A command chosen from the bar, a contextual menu or a shortcut is offered
// first to the widget that has the keyboard focus, then to each of its parents
// up to its window, then to the front window, as far as they implement this
// interface; the first that answers true ends the search, and otherwise the
// application's own handler runs. The widget is found by a cast, so a
// QWidget subclass only has to derive from MenuTarget as well.
//
// The enabling runs the other way round whenever the items are brought up to
// date: the application's rules first (unless the front window is a target,
// whose rules then stand in for them), then the targets from the window down
// to the focused control, which has the last word on the items it names.
// Updates come before a menu opens, before a shortcut with a modifier is
// matched, when the focus or the clipboard changes and after a command, so a
// target does not announce changes of its own state.
class MenuTarget {
  public:
    virtual ~MenuTarget() = default;

    // Runs the command of the item (MEditCopy ...); index is the
    // item's index in its control array (the Decimals and Select submenus),
    // -1 for any other item. True: handled here.
    virtual bool menuCommand(MenuId item, int index) = 0;

    // Sets the enabled state, check mark or caption of the items this target
    // decides while it has the focus or is the front window.
    virtual void enableMenuItems(MenuItems& items) { static_cast<void>(items); }
};
