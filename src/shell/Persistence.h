#pragma once

#include "core/EndNotes.h"
#include "core/Preferences.h"

#include <QByteArray>

#include <functional>
#include <optional>

class Machine;
class ModuleClass;
struct WorkbenchSettings;

// The files the application reads when it starts and writes when it quits:
// the preferences with the continuous memory, the plugged modules, the paper
// tape and the notes of a run ended from outside. Tests replace them to make
// a save fail.
struct Persistence {
    // Reads the preferences file when there is one (reporting a damaged one
    // itself); without one the state and the settings stay as they are.
    std::function<void(Machine&, WorkbenchSettings&)> prefLoad;
    // Writes it; false (after telling the user) when it could not be written.
    std::function<bool(Machine&, const WorkbenchSettings&)> prefSave;
    // The continuous save between quits: the preferences file's bytes for
    // the machine as it stands, an entry open as ENTER would close it (made
    // without changing it; empty when they cannot be made), and their write,
    // which tells no one (and refuses what the machine may not write).
    std::function<QByteArray(const Machine&, const WorkbenchSettings&)> prefImage;
    std::function<bool(const Machine&, const QByteArray&)> prefStore;
    // Once a save has failed: what the preferences file on disk lacks of the
    // machine as it stands; all of it when not set.
    std::function<General::PrefLoss(const Machine&, const WorkbenchSettings&)> prefLost;
    // Writes a plugged module to its own file (or one the user chooses); false
    // when it was not written, the chooser cancelled included.
    std::function<bool(Machine&, ModuleClass&)> saveModule;
    // The automatic paper-tape file.
    std::function<bool(Machine&)> tapeLoad;
    std::function<bool(Machine&)> tapeSave;
    // Where a run ended from outside keeps what it could not save as usual,
    // and its notes for the next start, which shows them; none by default.
    std::optional<EndNotes> endNotes;

    // The real files, in the user's preferences folder.
    static Persistence standard();
};
