#pragma once

#include "core/MenuId.h"

#include <QString>

// The items of the shared menu bar as a menu target's enabling rules see
// them (MenuTarget::enableMenuItems). Items are named by their ids
// (MEditCut, MFilePrint ...); an id covers every item that carries it, so a
// control array is set whole. What a target sets here overrides the rules that
// ran before it, for this update only.
class MenuItems {
  public:
    virtual void setEnabled(MenuId item, bool enabled) = 0;
    virtual void setChecked(MenuId item, bool checked) = 0;
    virtual void setCaption(MenuId item, const QString& caption) = 0;

  protected:
    ~MenuItems() = default;
};
