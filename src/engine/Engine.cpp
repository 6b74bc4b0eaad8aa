#include "engine/Engine.h"

#include "core/Machine.h"
#include "engine/Catalog.h"
#include "engine/Keys.h"
#include "engine/Pack.h"
#include "engine/Run.h"

namespace Calculator {

void Attach(Machine& m) {
    VarsSimulator& s = m.sim;
    s.TNull->action = [&m] { TNull_Action(m); };
    s.TRun->action = [&m] { TRun_Action(m); };
    s.TCatalog->action = [&m] { TCatalog_Action(m); };
    s.TScroll->action = [&m] { TScroll_Action(m); };
    s.TKeyUp->action = [&m] { TKeyUp_Action(m); };
    s.TPause->action = [&m] { TPause_Action(m); };
    s.TPacking->action = [&m] { TPacking_Action(m); };
}

}  // namespace Calculator
