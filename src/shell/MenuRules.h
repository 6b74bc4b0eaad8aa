#pragma once

#include "core/MenuId.h"
#include "windows/host/HostWindow.h"

#include <QString>

#include <optional>

class Machine;
struct WorkbenchSettings;

// The enabling, check marks and captions that the host windows give the menu
// items, worked out afresh at every menu update from a snapshot of what they
// read. Nothing is remembered between runs; comparing two snapshots tells
// whether an update would change anything. W is the host window's kind.
namespace MenuRules {

// Everything the rules read, reduced to what they decide on.
struct Inputs {
    HostWindow::Kind W = HostWindow::Kind::Main;
    int scale = 0;
    bool memView = false;
    bool butHelp = false;
    bool layOut = false;
    bool printer = false;
    bool fix = false;
    bool eng = false;
    int digits = 0;
    int currMod = 0;
    bool validProgram = false;  // currPrg names a program of module currMod
    // The module of the current overlay (General::CurrentOverlay), -1 none.
    int overlayModule = -1;
    int modules = 0;
    // Whether the Select Program and Select Overlay submenus hold entries: a
    // rebuild lists a module only when it has programs (overlays).
    bool programEntries = false;
    bool overlayEntries = false;
    bool clipboardText = false;
    // A program runs: the commands that would act on X, ALPHA or the whole
    // calculator under it are off.
    bool running = false;

    bool operator==(const Inputs&) const = default;
};

Inputs inputs(const Machine& m, const WorkbenchSettings& w, HostWindow::Kind W, bool clipboardText);

struct ItemState {
    // Each empty when the rules leave that part of the item alone.
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<QString> caption;
};

// The state the host windows give the item (index: its index in its control
// array, -1 otherwise), or nothing for an item they leave to its automatic
// state.
std::optional<ItemState> host(const Inputs& in, MenuId item, int index = -1);

}  // namespace MenuRules
