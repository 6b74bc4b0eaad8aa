// RTN and END: the return through the called program's one return link.
#include "core/Machine.h"
#include "core/ProgramClass.h"
#include "functions/Frame.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ProgramPointer.h"

namespace BuildFns {

namespace {

int programEnd(Machine& m, bool execute, const QString& mnemonic, const QString& spoken) {
    VarsCalculator& c = m.calc;
    if (!execute) return Frame::preview(m, mnemonic, spoken);
    Frame::resetState(m);
    int result = 0;
    if (m.flag(Flags::Program)) {
        Frame::recordInProgram(m, result);
        return result;
    }
    if (m.sim.bRun || m.flag(Flags::SingleStep)) {
        // The link is used up whether it returns or ends the run. A link to a
        // program or line that has gone since the call ends the run too.
        ProgramClass* here = ProgramPointer::current(m);
        bool returns = false;
        if (here) {
            const int mod = here->BackModIndex;
            const int prg = here->BackPrgIndex;
            const int line = here->BackLineIndex;
            const bool linked = here->hasReturnLink();
            here->clearReturnLink();
            const ProgramClass* caller = linked ? ProgramPointer::program(m, mod, prg) : nullptr;
            if (caller && line >= 0 && line <= caller->lastLine()) {
                c.currMod = mod;
                c.currPrg = prg;
                c.currLine = line;
                returns = true;
            }
        }
        if (!returns) {
            m.sim.bRun = false;
            c.currLine = 0;
            Frame::tape(m, QStringLiteral("END Program"),
                        QStringLiteral("X=") + Frame::tapeText(m, VarsCalculator::X));
        }
    } else {
        c.currLine = 0;
        ProgramPointer::toUserMemory(m);
        Frame::tape(m, c.Sequence);
    }
    // The display keeps the mnemonic.
    c.Sequence.clear();
    return result;
}

}  // namespace

int RTN(Machine& m, bool execute) {
    return programEnd(m, execute, QStringLiteral("RTN"), QStringLiteral("Return"));
}

int ENDPRG(Machine& m, bool execute) {
    return programEnd(m, execute, QStringLiteral("END"), QStringLiteral("End"));
}

}  // namespace BuildFns
