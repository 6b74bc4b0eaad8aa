#pragma once

class Machine;

// The memory viewer's edit mode: what a click on the ALPHA field, a stack row
// or a register row does with that cell and X. The mode buttons set it.
enum class EditMode { Recall, Store, Swap, Clear, None };

// The clicks on the memory viewer's cells. Each plays its click, changes the
// cells as the mode says, says what it did while speech is on (flag 35) and
// then lets the calculator redraw (UpdateCalc), which closes any entry in
// progress and refills the viewer; the None mode changes nothing but still
// speaks and redraws. An entry open ends first, as any command ends it
// (Calculator::EndEntryFirst): a number being keyed beyond the range is
// refused with OUT OF RANGE and the click does nothing more, so no register
// ever takes it; while flag 24 is set it is the largest magnitude. Cells are copied whole, a text
// stays a text; the stack does not lift or drop, LAST X is not saved and nothing is printed.
namespace MemoryEditing {

// The mouse pressed on, then released from, the ALPHA field (the action
// runs on the release).
void alphaPressed(Machine& m);
void alphaReleased(Machine& m, EditMode mode);

// A click on register row n (a row the list no longer has does nothing).
void registerClicked(Machine& m, EditMode mode, int n);
// A click on stack row 0..4 (T, Z, Y, X, LAST X).
void stackClicked(Machine& m, EditMode mode, int row);
// A click on flag row r toggles the user flag whatever the mode; a flag over
// 29 is refused with the system beep.
void flagClicked(Machine& m, int row);

// The calculator after an edit: the entry state reset and the display
// redrawn, which refreshes the viewer.
void UpdateCalc(Machine& m);

}  // namespace MemoryEditing
