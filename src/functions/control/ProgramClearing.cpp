// DEL, CLP and COPY: program memory as a whole. None of them is ever recorded.
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ControlOperand.h"
#include "functions/control/ProgramPointer.h"

#include <algorithm>

namespace BuildFns {

using namespace ControlOperand;

namespace {

// The program the pointer is in, as long as it lies in user memory.
bool inUserMemory(Machine& m) {
    return m.calc.currMod == 0 && ProgramPointer::current(m) != nullptr;
}

// Finds the program of a named global label, or takes the current one for an
// empty name. 4 when a named label does not exist; found tells whether a
// program is then current.
int locate(Machine& m, const QString& name, bool& found) {
    if (name.isEmpty()) {
        found = ProgramPointer::current(m) != nullptr;
        return 0;
    }
    const int result = ProgramEditing::FindLabel(m, name, true);
    found = result == 0 && ProgramPointer::current(m) != nullptr;
    return result;
}

}  // namespace

int DEL(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("DEL"),
                                  .speech = QStringLiteral("Delete program lines"),
                                  .operandDigits = 3,
                                  .keyState = PromptKeys::DigitsAfterInd,
                                  .promptState = PromptStep::ThreeDigits,
                                  .programDisplay = false});
    }
    Frame::resetState(m);
    if (m.flag(Flags::Program)) {
        const double count = whole(RegisterOperand::word(m.calc.Sequence, 2));
        // No program has more lines than an int holds.
        ProgramEditing::RemoveLine(m, int(std::clamp(count, 0.0, 1e6)));
    }
    Frame::tape(m, m.calc.Sequence);
    return Frame::end(m, 0);
}

int CLP(Machine& m, bool execute) {
    if (!execute)
        return Frame::namePreview(m, QStringLiteral("CLP"), QStringLiteral("Clear Program"));
    Frame::resetState(m);
    VarsCalculator& c = m.calc;
    bool found = false;
    const int result = locate(m, ProgramLine::quoted(c.Sequence).toString(), found);
    // A program of an application module is never removed.
    if (found && inUserMemory(m)) {
        auto& programs = c.userMemory().Prg;
        programs.erase(programs.begin() + c.currPrg);
        ProgramPointer::toTop(m);
    }
    Frame::tape(m, c.Sequence);
    return Frame::end(m, result);
}

int COPY(Machine& m, bool execute) {
    if (!execute)
        return Frame::namePreview(m, QStringLiteral("COPY"), QStringLiteral("Copy Program"));
    Frame::resetState(m);
    VarsCalculator& c = m.calc;
    bool found = false;
    const int result = locate(m, ProgramLine::quoted(c.Sequence).toString(), found);
    if (found) {
        // A duplicate of its own: editing the copy never changes the original.
        auto copy = std::make_shared<ProgramClass>(*ProgramPointer::current(m));
        auto& programs = c.userMemory().Prg;
        programs.push_back(std::move(copy));
        c.currMod = 0;
        c.currPrg = int(programs.size()) - 1;
        c.currLine = 0;
    }
    Frame::tape(m, c.Sequence);
    return Frame::end(m, result);
}

}  // namespace BuildFns
