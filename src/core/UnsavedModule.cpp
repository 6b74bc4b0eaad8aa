/*
 * Asks about a module's unsaved changes and turns the button pressed, and for Save the outcome of
 * writing the file, into one Answer.
 */
#include "core/UnsavedModule.h"

#include "core/Machine.h"
#include "core/ModuleClass.h"

namespace UnsavedModule {

Answer settle(Machine& m, ModuleClass& module) {
    if (!module.NeedSave) return Answer::Unchanged;
    const int answer = m.dialogs().ask(
        QStringLiteral("Save changes to Application Module:\n") + module.Name +
            QStringLiteral(" ?"),
        {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")},
        Dialogs::Icon::Caution);
    if (answer == 1) return Answer::Discarded;
    // Buttons count from 0 in the order listed, so whatever is neither Save (0) nor Discard (1)
    // cancels.
    if (answer != 0) return Answer::Cancelled;
    switch (module.ModuleFile(m, true, false)) {
        case FileResult::Done:
            return Answer::Saved;
        case FileResult::Cancelled:
            return Answer::SaveCancelled;
        case FileResult::Failed:
            break;
    }
    return Answer::SaveFailed;
}

}  // namespace UnsavedModule
