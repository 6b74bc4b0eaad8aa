#pragma once

class Machine;
class ModuleClass;

// The question asked about a plugged application module with unsaved changes
// before it may go (unplugging it, quitting) or before the editor closes:
// "Save changes to Application Module:", its name, with Save, Discard and
// Cancel. Save writes the module to its own file (or one the user chooses).
// Nothing here clears the mark on Discard: the module is asked about again
// at the next occasion.
namespace UnsavedModule {

enum class Answer {
    Unchanged,      // no unsaved changes: nothing was asked
    Saved,          // Save, and the file was written
    Discarded,      // Discard: the changes stay in memory, the mark stays
    Cancelled,      // Cancel, or the question dismissed
    SaveCancelled,  // Save, but the file chooser was cancelled
    SaveFailed,     // Save, but the file could not be written
};

Answer settle(Machine& m, ModuleClass& module);

// The module may be dropped: nothing of it is lost that the user meant to keep.
inline bool mayDrop(Answer a) {
    return a == Answer::Unchanged || a == Answer::Saved || a == Answer::Discarded;
}

}  // namespace UnsavedModule
