#include "core/StartUp.h"

#include "core/ColdStart.h"
#include "core/KeyEquivalences.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"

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
    if (c.currMod < 0 || c.currMod >= int(c.CModules.size())) return;
    const ModuleClass& module = *c.CModules[size_t(c.currMod)];
    if (c.currOvl >= 0 && c.currOvl <= module.lastOvl())
        m.sim.StartAsn = module.Ovl[size_t(c.currOvl)]->ASN;
}

}  // namespace General
