/*
 * Each setter fills one part of an item's map entry, creating it on first use; find looks without
 * creating, and merged overlays two states.
 */
#include "shell/MenuStates.h"

void MenuStates::setEnabled(MenuId item, bool enabled) {
    states_[item].enabled = enabled;
}

void MenuStates::setChecked(MenuId item, bool checked) {
    states_[item].checked = checked;
}

void MenuStates::setCaption(MenuId item, const QString& caption) {
    states_[item].caption = caption;
}

const MenuRules::ItemState* MenuStates::find(MenuId item) const {
    const auto it = states_.find(item);
    return it == states_.end() ? nullptr : &it->second;
}

MenuRules::ItemState MenuStates::merged(MenuRules::ItemState base,
                                        const MenuRules::ItemState& over) {
    // Tests presence, not value: an over.enabled holding false still replaces a base of true.
    if (over.enabled) base.enabled = over.enabled;
    if (over.checked) base.checked = over.checked;
    if (over.caption) base.caption = over.caption;
    return base;
}
