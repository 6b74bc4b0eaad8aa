#include "shell/Persistence.h"

#include "core/Machine.h"
#include "printer/model/TapeFile.h"

Persistence Persistence::standard() {
    Persistence p;
    // The preferences file and the module files have no reader or writer yet:
    // the state starts cold, nothing is saved at quit, and a module cannot be
    // written (so a quit with unsaved module changes stops rather than lose
    // them).
    p.prefLoad = [](Machine&) {};
    p.prefSave = [](Machine&) { return true; };
    p.saveModule = [](Machine&, ModuleClass&) { return false; };
    p.tapeLoad = [](Machine& m) { return TapeFile::FileTapeText(m, false, false); };
    p.tapeSave = [](Machine& m) { return TapeFile::FileTapeText(m, true, false); };
    return p;
}
