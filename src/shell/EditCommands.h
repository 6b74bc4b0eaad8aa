#pragma once

class Machine;
struct WorkbenchSettings;

// The Edit menu's calculator commands, one entry per item, each returning
// whether it handled the command. Clear, Copy, Cut and Paste work on X, the
// ALPHA register and the display register through the machine's clipboard:
// Copy and Cut take what the display shows (a message, the ALPHA register in
// ALPHA mode, else X), and Cut clears only what it copied. Reset Calculator
// is the cold start with "MEMORY LOST" in the display (the workbench's font
// included). Each ends with General::ResetCalcState (Paste only when it
// pasted). Their texts are spoken while speech is on. The focused edit
// controls serve these items first; About and Preferences open windows
// (EditWindows).
namespace EditCommands {

bool MEditClear(Machine& m);
bool MEditCopy(Machine& m);
bool MEditCut(Machine& m);
// True when the clipboard holds no text that the calculator can take (nothing
// happens then): ALPHA and X get only its characters (ValueInput::cellText).
bool MEditPaste(Machine& m);
bool MEditReset(Machine& m, WorkbenchSettings& w);

}  // namespace EditCommands
