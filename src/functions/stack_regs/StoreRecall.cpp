#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/PromptStates.h"
#include "core/StackOps.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/stack_regs/StackRegsFns.h"

// STO, RCL and X<> move whole cells between X and the addressed register, so
// text is stored, recalled and exchanged like a number. The register
// arithmetic (ST+ ... RC/) works on numbers only: a text operand on either
// side is ALPHA DATA and nothing changes. ST- and ST/ take X from the
// register; RC- and RC/ take the register from X.
namespace BuildFns {

namespace {

using RegisterOperand::ResolveRegisterOperand;

constexpr int X = VarsCalculator::X;

Frame::Preview registerPreview(const char* mnemonic, const char* speech, int keyState) {
    return {.mnemonic = QString::fromLatin1(mnemonic),
            .speech = QString::fromLatin1(speech),
            .operandDigits = 2,
            .keyState = keyState,
            .promptState = PromptStep::TwoDigits};
}

// The value of an arithmetic operand: a number cell, or an empty register,
// which reads as 0. False for text.
bool operand(const QString& cell, Decimal& v) {
    if (!cell.isEmpty() && !Cell::isNumber(cell)) return false;
    v = Cell::decimal(cell);
    return true;
}

// a op b, exact and rounded once, range-tested: 0 with v set, 2 for a
// division by zero, 7.
int arithmetic(const Machine& m, QChar op, const Decimal& a, const Decimal& b, Decimal& v) {
    switch (op.unicode()) {
        case '+':
            v = a + b;
            break;
        case '-':
            v = a - b;
            break;
        case '*':
            v = a * b;
            break;
        default:
            if (b.isZero()) return ErrorCode::DataError;
            v = a / b;
            break;
    }
    return Frame::rangeTest(m, v);
}

}  // namespace

int STO(Machine& m, bool execute, const QString& op) {
    if (!execute)
        return Frame::preview(m, registerPreview("STO", "Store", PromptKeys::StoreRecall));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    const auto r = ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) return Frame::end(m, r.code);

    QString cell = m.calc.Stack[X];
    if (!op.isEmpty()) {
        Decimal x, reg;
        if (!operand(cell, x) || !operand(r.cell, reg)) return Frame::end(m, ErrorCode::AlphaData);
        Decimal v;
        result = arithmetic(m, op.at(0), reg, x, v);
        if (result == 0) cell = Cell::number(v);
    }
    if (result == 0) RegisterOperand::cellOf(m, r.reg) = cell;
    Frame::tapeX(m);
    return Frame::end(m, result);
}

int RCL(Machine& m, bool execute, const QString& op) {
    if (!execute)
        return Frame::preview(m, registerPreview("RCL", "Recall", PromptKeys::StoreRecall));
    Frame::resetState(m, Frame::Lift::Keep);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    const auto r = ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) return Frame::end(m, r.code);

    QString cell = r.cell;
    if (!op.isEmpty()) {
        Decimal x, reg;
        if (!operand(m.calc.Stack[X], x) || !operand(r.cell, reg))
            return Frame::end(m, ErrorCode::AlphaData);
        Decimal v;
        result = arithmetic(m, op.at(0), x, reg, v);
        if (result == 0) cell = Cell::number(v);
    }
    if (result == 0) {
        if (m.calc.bLift) General::StackLift(m);
        m.calc.Stack[X] = cell;
    }
    Frame::tapeX(m);
    m.calc.bLift = true;
    return Frame::end(m, result);
}

int SWAPXR(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, registerPreview("X<>", "Swap Stack X", PromptKeys::Register));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    const auto r = ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) {
        Frame::tape(m, m.calc.Sequence);
        return Frame::end(m, r.code);
    }
    RegisterOperand::cellOf(m, r.reg) = m.calc.Stack[X];
    m.calc.Stack[X] = r.cell;
    Frame::tapeX(m);
    return Frame::endShowingX(m, 0);
}

}  // namespace BuildFns
