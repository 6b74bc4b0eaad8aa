#pragma once

#include "core/MenuId.h"
#include "editor/model/EditorControls.h"

#include <QString>

#include <array>
#include <span>

// The editor's enabling rules, as pure functions of what they read.
//
// Buttons: eighteen buttons of the three pages follow the stored state of the
// edited items, their unsaved marks and the lists' cursors and selections. The
// rules also hand the grid lists' own unsaved marks over to the records: a
// list whose cells were typed into marks its record (never the reverse), and
// the list's mark is then cleared. The window runs them after every action
// and whenever a list reports a change, and applies the outcome.
//
// Menus: while the editor is the front window the calculator's own commands
// are off, and Print is on with a caption that names the page's kind of item.
namespace EditorEnabling {

// A grid list as the rules see it.
struct Grid {
    bool needSave = false;  // the list's own mark of typed changes
    int rows = 0;
    int rowSel = -1;  // the cursor row; outside the rows means none
    bool hasCursorRow() const { return rowSel >= 0 && rowSel < rows; }
};

struct Inputs {
    // Where each edited item is stored: its index among its module's programs
    // or overlays, or the module's index in the module list; -1 while it is
    // not stored (and for a module, anything below 1).
    int prgIndex = -1;
    int ovlIndex = -1;
    int modIndex = -1;
    // The module that holds the overlay: overlay 0 of user memory (0) is the
    // user's own assignment, which is never deleted and so not offered.
    int ovlModId = 0;
    bool prgNeedSave = false;
    bool ovlNeedSave = false;
    bool modNeedSave = false;
    Grid code;
    QString codeCursorInstruction;  // column 1 of the code list's cursor row
    std::array<Grid, 2> asn;        // the normal and the shifted key list
    bool targetNormal = true;       // "Normal" chosen: inserts go to the normal list
    bool modPrgSelected = false;    // a row of the module's program list is selected
    bool modOvlSelected = false;
};

// The buttons the rules switch, in the order they decide them.
struct Button {
    EditorControls::Id id;
    int index;  // the member's index, -1 for a single control
};
inline constexpr int kButtons = 18;
std::span<const Button> buttons();

struct Outcome {
    // The program's (overlay's) list was typed into: the record becomes
    // unsaved and the list's (both lists') marks are cleared.
    bool markProgram = false;
    bool markOverlay = false;
    std::array<bool, kButtons> enabled{};

    // The state of a button of buttons(); false for any other.
    bool isEnabled(EditorControls::Id id, int index = -1) const;
};

Outcome rules(const Inputs& in);

// The menu items switched off while the editor is in front: the calculator's
// memory files and Quit, Reset, Preferences and About, the View menu, and the
// Programs, Overlays and Modules menus themselves with their items.
std::span<const MenuId> itemsOff();
// Print's caption for the tab panel's page.
QString printCaption(int page);

}  // namespace EditorEnabling
