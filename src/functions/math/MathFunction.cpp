/*
 * Carries out a math built-in from its Descriptor: a preview, or the reset, PRGM recording,
 * operand checks, computation, range test, store, tape line and ending. run() stores nothing until
 * the computation and the range test have both given 0, so after an error X still holds the
 * operand. The tape line comes after the store because it reads X from the stack.
 */
#include "functions/math/MathFunction.h"

#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "functions/Frame.h"

namespace MathFunction {

namespace {

constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;

void printTape(Machine& m, const Descriptor& s) {
    const QString value = s.tapeDisplayForm ? General::FNum(m, Cell::decimal(m.calc.Stack[X]), true)
                                            : Frame::tapeText(m, X);
    const QString left = s.tapeLeft ? QString::fromUtf8(s.tapeLeft) : m.calc.Sequence;
    Frame::tape(m, left, QString::fromUtf8(s.tapePrefix) + value + QString::fromUtf8(s.tapeSuffix));
}

int finish(Machine& m, const Descriptor& s, int result) {
    // Both ShowX endings meet here; ShowXAlways differs only in the recording branch of run().
    const int r = s.ending == Ending::Clear ? Frame::end(m, result) : Frame::endShowingX(m, result);
    if (s.resetAtEnd) Frame::resetState(m);
    return r;
}

}  // namespace

int run(Machine& m, bool execute, const Descriptor& s) {
    if (!execute)
        return Frame::preview(m, QString::fromUtf8(s.mnemonic), QString::fromUtf8(s.speech));

    if (!s.resetAtEnd) Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) {
        if (s.ending == Ending::ShowXAlways) m.calc.DispReg = m.calc.Stack[X];
        return result;
    }

    const bool xNumber = Frame::isNumber(m, X);
    if (!xNumber && !s.textIsZero) return finish(m, s, ErrorCode::AlphaData);
    // textIsZero excuses X alone: a text Y is refused for every two-operand function.
    if (s.operands == 2 && !Frame::isNumber(m, Y)) return finish(m, s, ErrorCode::AlphaData);

    const Decimal x = xNumber ? Frame::value(m, X) : Decimal();
    const Decimal y = s.operands == 2 ? Frame::value(m, Y) : Decimal();
    Decimal v;
    result = s.compute(m, x, y, v);
    if (result == 0) result = Frame::rangeTest(m, v, s.clamp);
    if (result == ErrorCode::DataError) {
        if (s.tapeOnDomainError) printTape(m, s);
        return finish(m, s, ErrorCode::DataError);
    }
    if (result == 0) {
        // Without LAST X the cell is written directly, past Frame::store, so drop has no effect on
        // this path.
        if (s.lastX)
            Frame::store(m, v, s.drop);
        else
            m.calc.Stack[X] = Cell::number(v);
    }
    printTape(m, s);
    return finish(m, s, result);
}

}  // namespace MathFunction
