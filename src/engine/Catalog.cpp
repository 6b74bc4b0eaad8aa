#include "engine/Catalog.h"

#include "core/Machine.h"
#include "engine/Display.h"

// Placeholder until catalog listing and message scrolling are built.
namespace Calculator {

int CAT(Machine&, bool) {
    return 4;
}

void TCatalog_Action(Machine& m) {
    m.sim.TCatalog->stop();
    m.setFlag(Flags::Catalog, false);
}

void TScroll_Action(Machine& m) {
    m.sim.TScroll->stop();
    m.setFlag(Flags::Scrolling, false);
    Display(m);
}

}  // namespace Calculator
