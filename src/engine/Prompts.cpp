#include "engine/Prompts.h"

#include "core/Machine.h"

// Placeholder until the operand prompts are built: any key cancels the prompt.
namespace Calculator {

bool Sequence(Machine& m, int, const QString&) {
    m.sim.KeyState = 0;
    m.calc.Sequence.clear();
    m.calc.DispReg.clear();
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
    return true;
}

}  // namespace Calculator
