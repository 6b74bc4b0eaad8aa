#include "functions/control/ProgramPointer.h"

#include "core/Machine.h"

namespace ProgramPointer {

ProgramClass* program(Machine& m, int module, int prg) {
    const auto& modules = m.calc.CModules;
    if (module < 0 || module >= int(modules.size()) || !modules[size_t(module)]) return nullptr;
    const auto& programs = modules[size_t(module)]->Prg;
    if (prg < 0 || prg >= int(programs.size())) return nullptr;
    return programs[size_t(prg)].get();
}

ProgramClass* current(Machine& m) {
    return program(m, m.calc.currMod, m.calc.currPrg);
}

void toTop(Machine& m) {
    m.calc.currMod = 0;
    m.calc.currPrg = -1;
    m.calc.currLine = -1;
}

void toUserMemory(Machine& m) {
    VarsCalculator& c = m.calc;
    c.currMod = 0;
    const ProgramClass* prg = program(m, 0, c.currPrg);
    if (!prg || c.currLine < -1 || c.currLine > prg->lastLine()) {
        c.currPrg = -1;
        c.currLine = -1;
    }
}

bool keyed(const Machine& m) {
    const bool running = m.sim.bRun && m.sim.TRun && m.sim.TRun->isActive();
    return !running && !m.flag(Flags::SingleStep);
}

void clearReturnLinks(Machine& m) {
    for (const ModulePtr& module : m.calc.CModules) {
        if (!module) continue;
        for (const ProgramPtr& program : module->Prg)
            program->clearReturnLink();
    }
}

}  // namespace ProgramPointer
