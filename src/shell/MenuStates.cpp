#include "shell/MenuStates.h"

void MenuStates::setEnabled(QStringView item, bool enabled) {
    states_[item.toString()].enabled = enabled;
}

void MenuStates::setChecked(QStringView item, bool checked) {
    states_[item.toString()].checked = checked;
}

void MenuStates::setCaption(QStringView item, const QString& caption) {
    states_[item.toString()].caption = caption;
}

const MenuRules::ItemState* MenuStates::find(QStringView item) const {
    const auto it = states_.constFind(item.toString());
    return it == states_.cend() ? nullptr : &*it;
}

MenuRules::ItemState MenuStates::merged(MenuRules::ItemState base,
                                        const MenuRules::ItemState& over) {
    if (over.enabled) base.enabled = over.enabled;
    if (over.checked) base.checked = over.checked;
    if (over.caption) base.caption = over.caption;
    return base;
}
