#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/stack_regs/StackRegsFns.h"

// ISG and DSE step the control number iiiii.fffcc held in a register: the
// integer part is the counter, the first three fraction digits the final
// value fff, the next two the step cc (0 counts as 1). They set flag 31, the
// runner's skip-next-line flag, when the loop is done.
namespace BuildFns {

namespace {

struct Control {
    Decimal counter;
    int fff;
    int cc;
};

// The fraction's first five digits, rounded, read as fff and cc. A negative
// control number splits the fraction of its magnitude, so -1.00502 counts
// with fff 5 and cc 2 like 1.00502. A fraction that rounds up to a whole
// unit reads "100000": fff 100 and cc 0, taken as 1.
Control split(const Decimal& v) {
    const Decimal digits = (v.frac().abs() * 100000).roundedToPlace(0);
    const QString text = QString::number(digits.toInt64()).rightJustified(5, QLatin1Char('0'));
    Control c{v.trunc(), text.left(3).toInt(), text.mid(3, 2).toInt()};
    if (c.cc == 0) c.cc = 1;
    return c;
}

int step(Machine& m, bool execute, bool up) {
    if (!execute) {
        return Frame::preview(
            m, {.mnemonic = QString::fromLatin1(up ? "ISG" : "DSE"),
                .speech = QString::fromLatin1(up ? "Increment and Skip if greater"
                                                 : "Decrement and Skip if less or equal"),
                .operandDigits = 2,
                .keyState = PromptKeys::Register,
                .promptState = PromptStep::TwoDigits});
    }
    // The whole reset: ALPHA entry stays open in ALPHA mode.
    m.calc.bLift = true;
    m.setFlag(Flags::Catalog, false);
    m.setFlag(Flags::Prompt, false);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    const auto r = RegisterOperand::ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) return Frame::end(m, r.code);
    // An empty register counts from 0; text is no control number.
    if (!r.cell.isEmpty() && !Cell::isNumber(r.cell)) return Frame::end(m, ErrorCode::AlphaData);

    const Decimal v = Cell::decimal(r.cell);
    const Control c = split(v);
    const bool skip = up ? c.counter + c.cc > c.fff : c.counter - c.cc <= c.fff;
    m.setFlag(Flags::SkipNext, skip);
    RegisterOperand::cellOf(m, r.reg) = Cell::number(up ? v + c.cc : v - c.cc);

    const QString word = QString::fromLatin1(skip ? "True" : "False");
    if (!m.sim.bRun && m.flag(Flags::Speech)) m.speech().say(word, true);
    Frame::tape(m, m.calc.Sequence, QLatin1Char('=') + word);
    return Frame::end(m, 0);
}

}  // namespace

int ISG(Machine& m, bool execute) {
    return step(m, execute, true);
}

int DSE(Machine& m, bool execute) {
    return step(m, execute, false);
}

}  // namespace BuildFns
