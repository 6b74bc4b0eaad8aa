#pragma once

#include "controls/MenuTarget.h"

#include <optional>

// A control that serves the Edit menu while it has the keyboard focus: it
// runs a command given by its menu item (MEditCut, MEditCopy, MEditPaste,
// MEditClear, MEditSelectAll) and tells whether the item is enabled. The menu's routing finds it as
// a MenuTarget and asks it first.
class EditCommandTarget : public MenuTarget {
  public:
    // Runs the item's command; true when handled, so that nothing else runs it.
    virtual bool handleCommand(MenuId item) = 0;
    // The item's enabled state, or nothing for an item the control leaves to
    // others.
    virtual std::optional<bool> enabled(MenuId item) const = 0;

    bool menuCommand(MenuId item, int /*index*/) override { return handleCommand(item); }
    // The control decides the Edit items it serves.
    void enableMenuItems(MenuItems& items) override;
};
