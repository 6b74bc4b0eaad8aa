/*
 * Looks up programs by index, moves the pointer kept in m.calc, and keeps the pointer and return
 * links right while program memory changes. An Anchor's constructor turns indexes into held
 * modules and programs; its destructor finds these in the changed lists and writes their new
 * indexes back. The change must therefore happen within the Anchor's lifetime.
 */
#include "functions/control/ProgramPointer.h"

#include "core/Machine.h"

#include <algorithm>

namespace ProgramPointer {

ProgramClass* program(Machine& m, int module, int prg) {
    const auto& modules = m.calc.CModules;
    if (module < 0 || module >= int(modules.size()) || !modules[size_t(module)]) return nullptr;
    const auto& programs = modules[size_t(module)]->Prg;
    if (prg < 0 || prg >= int(programs.size())) return nullptr;
    // The caller gets no ownership: the pointer is good only as long as something still holds the
    // program.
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
    // Line -1, before the first line, is a valid place: with lastLine() 9, lines -1 to 9 are kept
    // and 10 goes to the top.
    if (!prg || c.currLine < -1 || c.currLine > prg->lastLine()) {
        c.currPrg = -1;
        c.currLine = -1;
    }
}

bool keyed(const Machine& m) {
    // bRun alone is not enough, since a tone's pause stops TRun while bRun stays set.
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

namespace {

// The index of item in list, at hint when it still stands there (a record
// may stand twice in one list); -1 when it is gone.
template <typename Ptr>
int indexIn(const std::vector<Ptr>& list, const Ptr& item, int hint) {
    // The hint settles duplicates: in A, B, A with hint 2 the answer is 2, where a search would
    // give 0.
    if (hint >= 0 && hint < int(list.size()) && list[size_t(hint)] == item) return hint;
    const auto at = std::find(list.begin(), list.end(), item);
    return at == list.end() ? -1 : int(at - list.begin());
}

}  // namespace

Anchor::Anchor(Machine& m) : m_(m) {
    const VarsCalculator& c = m.calc;
    pointer_ = placeOf(c.currMod, c.currPrg);
    // A pointer that names nothing is not followed, and the destructor then leaves it alone.
    pointed_ = pointer_.module && (c.currPrg == -1 || pointer_.program);
    for (const ModulePtr& module : c.CModules) {
        if (!module) continue;
        for (const ProgramPtr& program : module->Prg) {
            if (!program->hasReturnLink()) continue;
            const Place to = placeOf(program->BackModIndex, program->BackPrgIndex);
            // The stored owner keeps its program alive, so the destructor can write to it even
            // after its removal from the list.
            if (to.program) links_.push_back({program, to});
        }
    }
}

Anchor::~Anchor() {
    VarsCalculator& c = m_.calc;
    for (Link& link : links_) {
        if (find(link.to)) {
            link.owner->BackModIndex = link.to.moduleAt;
            link.owner->BackPrgIndex = link.to.programAt;
        } else {
            link.owner->clearReturnLink();
        }
    }
    if (!pointed_) return;
    const int before[] = {c.currMod, c.currPrg, c.currLine};
    if (!find(pointer_)) {
        toTop(m_);
    } else {
        c.currMod = pointer_.moduleAt;
        if (pointer_.program) {
            c.currPrg = pointer_.programAt;
            if (c.currLine > pointer_.program->lastLine()) c.currLine = -1;
        }
    }
    // Compared with the values at the start of the destructor, so only a move made here is marked.
    if (before[0] != c.currMod || before[1] != c.currPrg || before[2] != c.currLine)
        m_.changes().mark(Aspect::Pointer);
}

Anchor::Place Anchor::placeOf(int module, int program) const {
    const auto& modules = m_.calc.CModules;
    Place place;
    if (module < 0 || module >= int(modules.size()) || !modules[size_t(module)]) return place;
    place.module = modules[size_t(module)];
    place.moduleAt = module;
    if (program >= 0 && program <= place.module->lastPrg()) {
        place.program = place.module->Prg[size_t(program)];
        place.programAt = program;
    }
    return place;
}

bool Anchor::find(Place& place) const {
    place.moduleAt = indexIn(m_.calc.CModules, place.module, place.moduleAt);
    if (place.moduleAt < 0) return false;
    if (!place.program) return true;
    // If program 1 is removed, program 3 is no longer at its hint and is found at 2.
    place.programAt = indexIn(place.module->Prg, place.program, place.programAt);
    return place.programAt >= 0;
}

}  // namespace ProgramPointer
