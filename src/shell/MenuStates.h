#pragma once

#include "controls/MenuItems.h"
#include "shell/MenuRules.h"

#include <QHash>

// What the menu targets decide about the items during one update, by name,
// the later decision on an item overriding the earlier one part by part.
class MenuStates : public MenuItems {
  public:
    void setEnabled(QStringView item, bool enabled) override;
    void setChecked(QStringView item, bool checked) override;
    void setCaption(QStringView item, const QString& caption) override;

    // The decision about that item, or null when there is none.
    const MenuRules::ItemState* find(QStringView item) const;

    // base with what over names replaced.
    static MenuRules::ItemState merged(MenuRules::ItemState base, const MenuRules::ItemState& over);

  private:
    QHash<QString, MenuRules::ItemState> states_;
};
