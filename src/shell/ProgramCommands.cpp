#include "shell/ProgramCommands.h"

#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "core/HeldLabels.h"
#include "core/Machine.h"
#include "core/UnsavedModule.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/TypedLine.h"

#include <algorithm>

namespace ProgramCommands {

namespace {

bool done(Machine& m, bool result) {
    General::ResetCalcState(m);
    return result;
}

bool inRange(int index, int last) {
    return index >= 0 && index <= last;
}

// The current module, when the program pointer names one.
ModuleClass* currentModule(Machine& m) {
    const int mod = m.calc.currMod;
    return inRange(mod, int(m.calc.CModules.size()) - 1) ? m.calc.CModules[size_t(mod)].get()
                                                         : nullptr;
}

// Removes from the user memory's items the one at the current index (first
// removable index and up), the next one becoming current, or beeps; refused
// outright while the current item stands in an application module (module).
// True when it removed one.
template <typename Item>
bool removeCurrent(Machine& m, int module, std::vector<Item>& items, int& current,
                   int firstRemovable, const QString& refusal) {
    if (module != 0) {
        m.dialogs().message(refusal);
        return false;
    }
    if (!inRange(current, int(items.size()) - 1) || current < firstRemovable) {
        m.beep().beep();
        return false;
    }
    items.erase(items.begin() + current);
    current = std::min(current, int(items.size()) - 1);
    return true;
}

}  // namespace

bool MPrgLoad(Machine& m) {
    auto program = std::make_shared<ProgramClass>();
    const FileResult read = program->ProgramFile(m, false, false);
    if (read == FileResult::Cancelled) return false;
    if (read == FileResult::Done) {
        // Kept in the program it was keyed into, before the loaded one is current.
        Calculator::RecordOpenLine(m);
        ModuleClass& memory = m.calc.userMemory();
        Calculator::NameFaultyLines(m, {program});
        memory.Prg.push_back(program);
        m.calc.currMod = 0;
        m.calc.currPrg = memory.lastPrg();
        m.calc.currLine = 0;
        if (const QString held = General::HeldLabels(m.calc, *program); !held.isEmpty())
            m.dialogs().message(held);
    }
    return done(m, false);
}

bool MOvlLoad(Machine& m) {
    auto overlay = std::make_shared<OverlayClass>();
    const FileResult read = overlay->OverlayFile(m, false, false);
    if (read == FileResult::Cancelled) {
        // USER mode comes on as after a load, and the entry stays open.
        m.setFlag(Flags::User, true);
        Calculator::DrawState(m);
        Calculator::Display(m);
        return false;
    }
    // Joins the user memory inactive: the current overlay stays the one the
    // keys use until the loaded one is chosen.
    if (read == FileResult::Done) m.calc.userMemory().Ovl.push_back(std::move(overlay));
    m.setFlag(Flags::User, true);  // also after a failed or cancelled load
    return done(m, false);
}

bool MModLoad(Machine& m) {
    auto module = std::make_shared<ModuleClass>();
    QString why;
    const FileResult read = module->ModuleFile(m, false, false, nullptr, {}, &why);
    if (read != FileResult::Done) {
        // One message: why the file was refused, which says that it could
        // not be opened, or, when nothing says why, that it was not loaded.
        m.dialogs().message(why.isEmpty() ? QStringLiteral("Can't Load the File !") : why);
        // Cancelled, it changed nothing: the entry stays open.
        return read == FileResult::Cancelled || done(m, true);
    }
    auto& modules = m.calc.CModules;
    const bool plugged = std::any_of(modules.begin() + 1, modules.end(), [&](const ModulePtr& p) {
        return p->FilePath.compare(module->FilePath, Qt::CaseInsensitive) == 0;
    });
    if (plugged) {
        m.dialogs().message(QStringLiteral("Application Module already Loaded !"));
        return done(m, false);
    }
    Calculator::RecordOpenLine(m);
    Calculator::NameFaultyLines(m, module->Prg);
    modules.push_back(std::move(module));
    m.calc.currMod = int(modules.size()) - 1;
    m.calc.currPrg = 0;
    m.calc.currLine = 0;
    m.changes().mark(Aspect::Modules | Aspect::Programs | Aspect::Overlays | Aspect::Pointer);
    return done(m, false);
}

// A cancelled chooser changed nothing: the entry stays open.
bool MPrgSave(Machine& m) {
    if (ModuleClass* module = currentModule(m);
        module && inRange(m.calc.currPrg, module->lastPrg()) &&
        module->Prg[size_t(m.calc.currPrg)]->ProgramFile(m, true, false) == FileResult::Cancelled)
        return false;
    return done(m, false);
}

bool MOvlSave(Machine& m) {
    if (const General::OverlayAt at = General::CurrentOverlay(m);
        at && at.overlay->OverlayFile(m, true, false) == FileResult::Cancelled)
        return false;
    return done(m, false);
}

bool MPrgDelSel(Machine& m) {
    if (removeCurrent(m, m.calc.currMod, m.calc.userMemory().Prg, m.calc.currPrg, 0,
                      QStringLiteral("Select a Program in the Program Memory  !!!")))
        m.calc.currLine = 0;
    return done(m, false);
}

bool MOvlDelSel(Machine& m) {
    // The user's own overlay (0) stays; the next one takes the place of the
    // one removed.
    const General::OverlayAt at = General::CurrentOverlay(m);
    int index = at.index;
    if (removeCurrent(m, at.module, m.calc.userMemory().Ovl, index, 1,
                      QStringLiteral("Select an Overlay in the Program Memory  !!!")))
        General::SettleOverlay(m);
    return done(m, false);
}

bool MPrgClearAll(Machine& m) {
    m.calc.userMemory().Prg.clear();
    m.calc.currPrg = -1;
    m.calc.currLine = -1;
    return done(m, false);
}

bool MOvlClearAll(Machine& m) {
    auto& overlays = m.calc.userMemory().Ovl;
    if (overlays.empty()) overlays.push_back(std::make_shared<OverlayClass>());
    overlays.resize(1);
    General::SettleOverlay(m);
    return done(m, false);
}

bool MOvlClrASN(Machine& m) {
    // The current overlay's own array, the one the keys use: no other.
    if (!m.sim.USERASN) m.sim.USERASN = OverlayClass::newAsn();
    *m.sim.USERASN = QStringList(OverlayClass::kKeys);
    General::MarkOverlayChanged(m);
    return done(m, false);
}

bool MModDelSel(Machine& m) {
    auto& modules = m.calc.CModules;
    const int mod = m.calc.currMod;
    if (mod >= 1 && mod < int(modules.size()) && SettleUnsavedModule(m, *modules[size_t(mod)])) {
        modules.erase(modules.begin() + mod);
        m.calc.currMod = std::max(0, std::min(mod, int(modules.size()) - 1));
        m.calc.currPrg = -1;
        m.calc.currLine = -1;
        // Its overlay in use gives way to the user's own.
        General::SettleOverlay(m);
    }
    return done(m, false);
}

bool MModClearAll(Machine& m) {
    auto& modules = m.calc.CModules;
    // Index-based: a save may run dialogs, but never unplugs a module.
    for (size_t i = 1; i < modules.size(); ++i)
        if (!SettleUnsavedModule(m, *modules[i])) return done(m, false);
    modules.resize(1);
    m.calc.currMod = 0;
    m.calc.currPrg = -1;
    m.calc.currLine = -1;
    General::SettleOverlay(m);
    return done(m, false);
}

bool SettleUnsavedModule(Machine& m, ModuleClass& module) {
    // A module that was not written keeps its changes, as after Cancel.
    return UnsavedModule::mayDrop(UnsavedModule::settle(m, module));
}

}  // namespace ProgramCommands
