#include "core/StartUp.h"

#include "core/ColdStart.h"
#include "core/KeyEquivalences.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"

#include <vector>

namespace General {

void StartUp(Machine& m, WorkbenchSettings& w) {
    Initialize(m);
    w.coldStart();
    DefaultKeyboard(m);
    PrefLoad(m, w);
    NoteStartOverlay(m);
}

void NoteStartOverlay(Machine& m) {
    const VarsCalculator& c = m.calc;
    m.sim.StartAsn.reset();
    if (!m.sim.USERASN) return;
    // The preferences keep the active assignments but not whose they were,
    // and the pointer may have named a loaded overlay that was never made
    // active: the overlay is the one that holds the same assignments, the
    // pointer's first.
    const QStringList& shown = *m.sim.USERASN;
    std::vector<const OverlayClass*> candidates;
    if (c.currMod >= 0 && c.currMod < int(c.CModules.size())) {
        const ModuleClass& module = *c.CModules[size_t(c.currMod)];
        if (c.currOvl >= 0 && c.currOvl <= module.lastOvl())
            candidates.push_back(module.Ovl[size_t(c.currOvl)].get());
    }
    for (const ModulePtr& module : c.CModules)
        for (const OverlayPtr& overlay : module->Ovl)
            candidates.push_back(overlay.get());
    for (const OverlayClass* overlay : candidates) {
        if (*overlay->ASN == shown) {
            m.sim.StartAsn = overlay->ASN;
            return;
        }
    }
}

}  // namespace General
