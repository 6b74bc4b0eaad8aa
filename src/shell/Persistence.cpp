#include "shell/Persistence.h"

#include "core/Machine.h"
#include "core/ModuleClass.h"
#include "core/Preferences.h"
#include "engine/Entry.h"
#include "engine/TypedLine.h"
#include "printer/model/TapeFile.h"

Persistence Persistence::standard() {
    Persistence p;
    p.prefLoad = [](Machine& m, WorkbenchSettings& w) {
        General::PrefLoad(m, w);
        // The memory's lines as a load reads a file's: an earlier build
        // kept some as its editor took them typed (sin, GTO "T2").
        Calculator::NameFaultyLines(m);
    };
    p.prefSave = [](Machine& m, const WorkbenchSettings& w) { return General::PrefSave(m, w); };
    // An entry open is written as ENTER would close it, through the range
    // test, and stays open: a kill then leaves what ENTER would have entered.
    p.prefImage = [](const Machine& m, const WorkbenchSettings& w) {
        return General::PrefImage(m, Calculator::ClosedEntryState(m), w);
    };
    p.prefStore = [](const Machine& m, const QByteArray& image) {
        return General::PrefStore(m, image);
    };
    p.prefLost = [](const Machine& m, const WorkbenchSettings& w) {
        return General::PrefLost(m, w);
    };
    p.saveModule = [](Machine& m, ModuleClass& module) {
        return module.ModuleFile(m, true, false) == FileResult::Done;
    };
    p.tapeLoad = [](Machine& m) { return TapeFile::FileTapeText(m, false, false); };
    p.tapeSave = [](Machine& m) { return TapeFile::FileTapeText(m, true, false); };
    p.endNotes = EndNotes::standard();
    return p;
}
