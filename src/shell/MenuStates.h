#pragma once

#include "controls/MenuItems.h"
#include "shell/MenuRules.h"

#include <map>

// What the menu targets decide about the items during one update, by id, the
// later decision on an item overriding the earlier one part by part.
class MenuStates : public MenuItems {
  public:
    void setEnabled(MenuId item, bool enabled) override;
    void setChecked(MenuId item, bool checked) override;
    void setCaption(MenuId item, const QString& caption) override;

    // The decision about that item, or null when there is none.
    const MenuRules::ItemState* find(MenuId item) const;

    // base with what over names replaced.
    static MenuRules::ItemState merged(MenuRules::ItemState base, const MenuRules::ItemState& over);

  private:
    std::map<MenuId, MenuRules::ItemState> states_;
};
