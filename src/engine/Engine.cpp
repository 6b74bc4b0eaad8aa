/*
 * Wires a machine to the engine: each timer action is bound to the handler that works on that
 * machine, and one shared hooks object gives the built-in functions packing, the program-top text
 * and power-off.
 */
#include "engine/Engine.h"

#include "core/EngineHooks.h"
#include "core/Machine.h"
#include "engine/Catalog.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "engine/ModeKeys.h"
#include "engine/Pack.h"
#include "engine/Run.h"

namespace Calculator {

namespace {

// The engine's answers to the built-in functions below it. Stateless: one
// serves every machine.
class Hooks : public EngineHooks {
  public:
    int pack(Machine& m) override { return PACK(m, true); }
    QString programTopText(const Machine& m) override { return ProgramTopText(m); }
    void powerOff(Machine& m) override { PowerOff(m); }
};

}  // namespace

void Attach(Machine& m) {
    VarsSimulator& s = m.sim;
    // The actions hold the machine by reference, so it must outlive them and stay at its address.
    s.TNull->action = [&m] { TNull_Action(m); };
    s.TRun->action = [&m] { TRun_Action(m); };
    s.TCatalog->action = [&m] { TCatalog_Action(m); };
    s.TScroll->action = [&m] { TScroll_Action(m); };
    s.TKeyUp->action = [&m] { TKeyUp_Action(m); };
    s.TPause->action = [&m] { TPause_Action(m); };
    s.TPacking->action = [&m] { TPacking_Action(m); };
    static Hooks hooks;
    m.setEngine(&hooks);
}

}  // namespace Calculator
