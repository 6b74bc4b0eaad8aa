#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/stack_regs/StackRegsFns.h"

#include <cmath>

// SIZE sets how many data registers exist, CLRG clears them all. SIZE acts in
// PRGM mode too and is never a program line.
namespace BuildFns {

namespace {

constexpr int kMaxRegisters = 999;

}  // namespace

int SIZE(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("SIZE"),
                                  .speech = QStringLiteral("Memory Size"),
                                  .operandDigits = 3,
                                  .keyState = PromptKeys::Digits,
                                  .promptState = PromptStep::ThreeDigits,
                                  .programDisplay = false});
    }
    Frame::resetState(m);
    // A count that is missing, negative, fractional or beyond three digits
    // changes nothing: a bare SIZE must not delete every register.
    int consumed = 0;
    const double n = NumberText::read(RegisterOperand::word(m.calc.Sequence, 2), &consumed);
    if (consumed == 0 || !(n >= 0.0) || n != std::trunc(n) || n > kMaxRegisters)
        return Frame::end(m, ErrorCode::DataError);

    QStringList& regs = m.calc.MREG;
    const qsizetype before = regs.size();
    regs.resize(qsizetype(n));
    // New registers hold the cleared zero, so they read and count as 0.
    for (qsizetype i = before; i < regs.size(); ++i)
        regs[i] = Cell::zero();
    Frame::tape(m, m.calc.Sequence);
    return Frame::end(m, 0);
}

int CLRG(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("CLRG"), QStringLiteral("Clear Registers"));
    Frame::resetState(m);
    int result = 0;
    if (!Frame::recordInProgram(m, result)) {
        for (QString& cell : m.calc.MREG)
            cell = Cell::zero();
        const int last = int(m.calc.MREG.size()) - 1;
        Frame::tape(m, m.calc.Sequence + QStringLiteral(" (00->") + NumberText::padded(last, 2) +
                           QLatin1Char(')'));
    }
    return Frame::endShowingX(m, result);
}

}  // namespace BuildFns
