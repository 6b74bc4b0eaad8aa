#pragma once

#include <functional>

class Machine;
class ModuleClass;
struct WorkbenchSettings;

// The files the application reads when it starts and writes when it quits:
// the preferences with the continuous memory, the plugged modules and the
// paper tape. Tests replace them to make a save fail.
struct Persistence {
    // Reads the preferences file when there is one (reporting a damaged one
    // itself); without one the state and the settings stay as they are.
    std::function<void(Machine&, WorkbenchSettings&)> prefLoad;
    // Writes it; false (after telling the user) when it could not be written.
    std::function<bool(Machine&, const WorkbenchSettings&)> prefSave;
    // Writes a plugged module to its own file (or one the user chooses); false
    // when it was not written, the chooser cancelled included.
    std::function<bool(Machine&, ModuleClass&)> saveModule;
    // The automatic paper-tape file.
    std::function<bool(Machine&)> tapeLoad;
    std::function<bool(Machine&)> tapeSave;

    // The real files, in the user's preferences folder.
    static Persistence standard();
};
