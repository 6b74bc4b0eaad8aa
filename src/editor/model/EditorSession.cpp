#include "editor/model/EditorSession.h"

#include "core/Machine.h"

namespace {

// The index of item in list by identity, trying hint first; -1 when absent.
template <typename Ptr>
int indexIn(const std::vector<Ptr>& list, const Ptr& item, int& hint, int from = 0) {
    if (!item) return -1;
    const int count = int(list.size());
    if (hint >= from && hint < count && list[size_t(hint)] == item) return hint;
    for (int i = from; i < count; ++i) {
        if (list[size_t(i)] == item) {
            hint = i;
            return i;
        }
    }
    return -1;
}

const ModuleClass* moduleAt(const Machine& m, int index) {
    const auto& modules = m.calc.CModules;
    return index >= 0 && index < int(modules.size()) ? modules[size_t(index)].get() : nullptr;
}

}  // namespace

EditorSession::EditorSession(Machine& m) : m_(m) {}

void EditorSession::open() {
    VarsCalculator& c = m_.calc;
    const int modules = int(c.CModules.size());
    if (c.currMod < 0 || c.currMod >= modules) c.currMod = 0;
    const ModuleClass& current = *c.CModules[size_t(c.currMod)];

    if (c.currPrg >= 0 && c.currPrg <= current.lastPrg()) {
        P_ = current.Prg[size_t(c.currPrg)];
        PrgModId_ = c.currMod;
        prgHint_ = c.currPrg;
    } else {
        P_ = std::make_shared<ProgramClass>();
        P_->Name = QStringLiteral("New Program ") + QString::number(current.Prg.size());
        P_->Listing.append(QStringLiteral("LBL\"New\""));
        c.currPrg = -1;
        PrgModId_ = 0;
    }

    if (c.currOvl >= 0 && c.currOvl <= current.lastOvl()) {
        O_ = current.Ovl[size_t(c.currOvl)];
        OvlModId_ = c.currMod;
        ovlHint_ = c.currOvl;
    } else {
        O_ = std::make_shared<OverlayClass>();
        O_->Name = QStringLiteral("New Overlay ") + QString::number(current.Ovl.size());
        c.currOvl = -1;
        OvlModId_ = 0;
    }

    // The module decides where new programs and overlays go: into the
    // application module being edited, else into user memory.
    if (c.currMod >= 1) {
        Mo_ = c.CModules[size_t(c.currMod)];
        modHint_ = c.currMod;
        PrgModId_ = c.currMod;
        OvlModId_ = c.currMod;
    } else {
        Mo_ = std::make_shared<ModuleClass>();
        Mo_->Name = QStringLiteral("New Module ") + QString::number(modules);
        c.currMod = -1;
        PrgModId_ = 0;
        OvlModId_ = 0;
    }
}

int EditorSession::prgIndex() const {
    const ModuleClass* module = moduleAt(m_, PrgModId_);
    return module ? indexIn(module->Prg, P_, prgHint_) : -1;
}

int EditorSession::ovlIndex() const {
    const ModuleClass* module = moduleAt(m_, OvlModId_);
    return module ? indexIn(module->Ovl, O_, ovlHint_) : -1;
}

int EditorSession::modIndex() const {
    return indexIn(m_.calc.CModules, Mo_, modHint_, 1);
}
