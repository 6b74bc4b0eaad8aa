#pragma once

class Machine;
class ModuleClass;

// The fixed commands of the Programs, Overlays and Modules menus, one entry
// per item, each returning whether it handled the command. They load items
// into user memory or plug modules in from their files (the records' own
// readers ask for the file), save the current program or overlay to its
// file, and remove items, keeping the invariants: user memory (module 0)
// and its overlay 0, the "Current USER Assignment", always exist. The
// overlay commands act on the current overlay, the one the keys use
// (General::CurrentOverlay); a loaded overlay is not current until it is
// chosen, and a command that removes the current one settles another. Every
// command ends with General::ResetCalcState, but for a load or save whose
// chooser was cancelled: that changes nothing and leaves an entry open. The
// Select submenus and Show Editor are not here.
namespace ProgramCommands {

bool MPrgLoad(Machine& m);
bool MOvlLoad(Machine& m);
// True when the file was not read (the chooser cancelled included).
bool MModLoad(Machine& m);

bool MPrgSave(Machine& m);
bool MOvlSave(Machine& m);

bool MPrgDelSel(Machine& m);
bool MOvlDelSel(Machine& m);
bool MPrgClearAll(Machine& m);
bool MOvlClearAll(Machine& m);
bool MOvlClrASN(Machine& m);
// Unplugging a module with unsaved changes asks first, as the quit does.
bool MModDelSel(Machine& m);
bool MModClearAll(Machine& m);

// The question the quit and the unplug commands ask about a module with
// unsaved changes: Save (writes it to its file, or one the user chooses),
// Discard or Cancel. True when the module may be dropped: it had no unsaved
// changes, was saved, or the user discarded them.
bool SettleUnsavedModule(Machine& m, ModuleClass& module);

}  // namespace ProgramCommands
