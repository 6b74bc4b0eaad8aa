#pragma once

#include <QStringView>

#include <optional>

class Machine;

// The enabling and check marks that the host windows give the menu items,
// worked out afresh from the machine state at every menu update. Nothing is
// remembered between runs. The window kind W is that of the view switch:
// 0 normal, 1 floating, 2 frameless.
namespace MenuRules {

struct ItemState {
    bool enabled = true;
    // Empty: the item carries no check mark of these rules.
    std::optional<bool> checked;
};

// The state the host windows give the named item, or nothing for an item
// they leave to its automatic state.
std::optional<ItemState> host(const Machine& m, int W, QStringView name);

}  // namespace MenuRules
