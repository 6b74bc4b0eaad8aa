// Program listings on the tape: LIST nnn from the program pointer on, PRP of
// a whole program found by its global label (or the current program). Both
// act in PRGM mode as well and are never recorded.
#include "core/ErrorCode.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/control/PrinterFrame.h"
#include "functions/control/PrinterFunctions.h"
#include "functions/control/ProgramPointer.h"

#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"

#include <cmath>

namespace BuildFns {

using namespace PrinterFrame;

namespace {

// The program at the pointer, or none when the pointer stands on no line.
const ProgramClass* programAtPointer(Machine& m) {
    return m.calc.currLine < 0 ? nullptr : ProgramPointer::current(m);
}

// Index (at least two digits), ">" before a label, the instruction; the
// comment stays off the tape.
void listingRow(Machine& m, const ProgramClass& program, int i) {
    const QString instruction = ProgramLine::instruction(program.Listing[i]).toString();
    const bool label = instruction.startsWith(QLatin1String("LBL"), Qt::CaseInsensitive);
    print(m, ProgramLine::number(i) + QLatin1Char(label ? '>' : ' ') +
                 ProgramEditing::ShownInstruction(m, instruction));
}

}  // namespace

int PLIST(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("LIST"),
                                  .speech = QStringLiteral("List program lines"),
                                  .operandDigits = 3,
                                  .keyState = PromptKeys::DigitsAfterInd,
                                  .promptState = PromptStep::ThreeDigits,
                                  .programDisplay = false});
    }
    Frame::resetState(m);
    Frame::tape(m, m.calc.Sequence);
    const ProgramClass* program = programAtPointer(m);
    if (!program) return ErrorCode::DataError;

    const QStringList words = m.calc.Sequence.split(QLatin1Char(' '));
    const double n = words.size() > 1 ? std::trunc(NumberText::read(words[1])) : 0;
    const int start = m.calc.currLine;
    for (int i = start; i <= program->lastLine() && i - start < n; ++i)
        listingRow(m, *program, i);
    return Frame::end(m, 0);
}

int PPRP(Machine& m, bool execute) {
    if (!execute)
        return Frame::namePreview(m, QStringLiteral("PRP"), QStringLiteral("Print Program"));
    Frame::resetState(m);
    Frame::tape(m, m.calc.Sequence);
    const QString name = ProgramLine::quoted(m.calc.Sequence).toString();
    if (!name.isEmpty()) {
        if (const int r = ProgramEditing::FindLabel(m, name, true)) {
            m.calc.DispReg.clear();
            m.calc.Sequence.clear();
            return r;
        }
    }
    const ProgramClass* program = programAtPointer(m);
    if (!program) return ErrorCode::DataError;

    print(m, m.calc.CModules[size_t(m.calc.currMod)]->Name + QStringLiteral(": Program ") +
                 program->Name);
    for (int i = 0; i <= program->lastLine(); ++i)
        listingRow(m, *program, i);
    return Frame::end(m, 0);
}

}  // namespace BuildFns
