/*
 * Reads a program, overlay or module into a new record and adds it to the machine's lists only
 * when the read gives Done, so a failed read leaves those lists as they were. A program or module
 * also becomes current, which takes currMod, currPrg and currLine together. The changes are marked
 * last, once the new state is in place.
 */
#include "core/RecordLoad.h"

#include "core/Flags.h"
#include "core/Machine.h"
#include "core/ModuleClass.h"

namespace RecordLoad {

bool LoadProgram(Machine& m, const QString& path) {
    auto program = std::make_shared<ProgramClass>();
    program->FilePath = path;
    if (program->ProgramFile(m, false, false) != FileResult::Done) return false;
    auto& programs = m.calc.userMemory().Prg;
    programs.push_back(std::move(program));
    m.calc.currMod = 0;
    // The index is taken after the push: with two programs already there, the new one is number 2.
    m.calc.currPrg = int(programs.size()) - 1;
    m.calc.currLine = 0;
    m.changes().mark(Aspect::Programs | Aspect::Pointer);
    return true;
}

bool LoadOverlay(Machine& m, const QString& path) {
    auto overlay = std::make_shared<OverlayClass>();
    overlay->FilePath = path;
    // The outcome is kept because the overlay pointer is empty once it has been moved into the
    // list.
    const bool read = overlay->OverlayFile(m, false, false) == FileResult::Done;
    if (read) {
        m.calc.userMemory().Ovl.push_back(std::move(overlay));
        m.changes().mark(Aspect::Overlays);
    }
    m.setFlag(Flags::User, true);
    return read;
}

Plug PlugModule(Machine& m, const QString& path) {
    auto module = std::make_shared<ModuleClass>();
    module->FilePath = path;
    QString why;
    if (module->ModuleFile(m, false, false, nullptr, {}, &why) != FileResult::Done) {
        // One message: why the file was refused, or that it was not loaded.
        m.dialogs().message(why.isEmpty() ? QStringLiteral("Can't Load the File !") : why);
        return Plug::NotLoaded;
    }
    auto& modules = m.calc.CModules;
    // Entry 0 is not compared. The comparison waits until after the read because path may be
    // empty, the file then being the one the user opens; a duplicate is dropped on return.
    for (size_t i = 1; i < modules.size(); ++i) {
        if (modules[i]->FilePath.compare(module->FilePath, Qt::CaseInsensitive) == 0) {
            m.dialogs().message(QStringLiteral("Application Module already Loaded !"));
            return Plug::AlreadyPlugged;
        }
    }
    modules.push_back(std::move(module));
    m.calc.currMod = int(modules.size()) - 1;
    m.calc.currPrg = 0;
    m.calc.currLine = 0;
    m.changes().mark(Aspect::Modules | Aspect::Programs | Aspect::Overlays | Aspect::Pointer);
    return Plug::Plugged;
}

}  // namespace RecordLoad
