#include "engine/Run.h"

#include "core/Machine.h"

// Placeholder until program run is built.
namespace Calculator {

int RUNSTOP(Machine&, bool) {
    return 4;
}

int PSE(Machine&, bool) {
    return 4;
}

int XEQ(Machine& m, bool) {
    m.calc.Sequence.clear();
    return 4;
}

void TRun_Action(Machine& m) {
    m.sim.TRun->stop();
    m.sim.bRun = false;
}

}  // namespace Calculator
