/*
 * Takes a built-in function through its key press and its execution, with calc.Sequence and
 * calc.DispReg carrying text between the steps. The preview puts the mnemonic in Sequence; later
 * that pending text is either recorded as a program line or printed on the tape beside the result.
 * Both uses must come before the closing step, which empties Sequence. Operands are read from the
 * stack cells as Decimal values, and a result goes back as a cell, so a tape line that shows the
 * new X has to follow the store.
 */
#include "functions/Frame.h"

#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/ProgramEditing.h"
#include "core/PromptStates.h"
#include "core/StackOps.h"
#include "printer/model/PrintTape.h"

namespace Frame {

namespace {
constexpr int X = VarsCalculator::X;
constexpr int L = VarsCalculator::L;
}  // namespace

int preview(Machine& m, const Preview& p) {
    m.calc.Sequence = p.mnemonic;
    QString shown = p.mnemonic;
    // With the mnemonic "SF" and two operand digits the display text becomes "SF __", while
    // Sequence keeps the bare "SF".
    if (p.operandDigits > 0) shown += QLatin1Char(' ') + QString(p.operandDigits, QLatin1Char('_'));
    m.calc.DispReg = Cell::text(shown);
    // The program line display is given the text just placed in DispReg, so that cell has to be
    // set first.
    if (p.programDisplay && m.flag(Flags::Program))
        ProgramEditing::PrgLineDsp(m, m.calc.DispReg, false);
    if (m.flag(Flags::Speech) && !p.speech.isEmpty()) m.speech().say(p.speech, true);
    if (p.operandDigits > 0) {
        m.calc.DownAction = true;
        m.sim.KeyState = p.keyState;
        m.sim.state = p.promptState;
        m.setFlag(Flags::Prompt, true);
    } else {
        m.calc.DownAction = false;
    }
    if (p.clearShift) m.setFlag(Flags::Shift, false);
    return 0;
}

int preview(Machine& m, const QString& mnemonic, const QString& speech) {
    return preview(m, {.mnemonic = mnemonic, .speech = speech});
}

int namePreview(Machine& m, const QString& mnemonic, const QString& speech) {
    return preview(m, {.mnemonic = mnemonic,
                       .speech = speech,
                       .operandDigits = 1,
                       .keyState = PromptKeys::Normal,
                       .promptState = PromptStep::AlphaOperand,
                       .programDisplay = false});
}

void resetState(Machine& m, Lift lift) {
    // Keep leaves bLift as it stood; On and Off overwrite it.
    if (lift != Lift::Keep) m.calc.bLift = lift == Lift::On;
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
}

bool recordInProgram(Machine& m, int& result) {
    if (!m.flag(Flags::Program)) return false;
    // InsertLine is handed the pending text, so Sequence may be emptied only afterwards.
    result = ProgramEditing::InsertLine(m, m.calc.Sequence);
    m.calc.Sequence.clear();
    m.calc.DispReg.clear();  // the recording leaves the display to the program line
    return true;
}

bool isNumber(const Machine& m, int index) {
    return Cell::isNumber(m.calc.Stack[size_t(index)]);
}

Decimal value(const Machine& m, int index) {
    return Cell::decimal(m.calc.Stack[size_t(index)]);
}

int rangeTest(const Machine& m, Decimal& v, bool clamp) {
    switch (v.range()) {
        case Decimal::Range::Above:
            // v stays out of range on this return, so the caller must check the code before
            // storing. With clamp and the flag set, -1E120 becomes -9.999999999E99 and the answer
            // is 0.
            if (!clamp || !m.flag(Flags::RangeIgnore)) return ErrorCode::OutOfRange;
            v = Decimal::largest(v.isNegative());
            return 0;
        case Decimal::Range::Below:
            // Underflow is no error: the result becomes zero, whatever clamp says.
            v = Decimal();
            return 0;
        case Decimal::Range::Inside:
            break;
    }
    return 0;
}

void store(Machine& m, const Decimal& v, bool drop) {
    const QString cell = Cell::number(v);
    auto& s = m.calc.Stack;
    // LAST X must take the operand before X is overwritten: with 3 in X and a result of 8, L ends
    // as 3 and X as 8.
    s[L] = s[X];
    if (drop) General::StackDrop(m);
    s[X] = cell;
}

void tape(Machine& m, const QString& left, const QString& right) {
    if (right.isEmpty())
        General::PrintTape(m, left, false);
    else
        General::PrintTape(m, left + Cell::kLineSep + right, false);
}

QString tapeText(const Machine& m, int index) {
    return General::NumBuild(m, m.calc.Stack[size_t(index)], false);
}

void tapeX(Machine& m, const QString& suffix) {
    tape(m, m.calc.Sequence, QStringLiteral("X=") + tapeText(m, X) + suffix);
}

int end(Machine& m, int result) {
    m.calc.DispReg.clear();
    m.calc.Sequence.clear();
    return result;
}

int endShowingX(Machine& m, int result) {
    m.calc.DispReg = m.calc.Stack[X];
    m.calc.Sequence.clear();
    return result;
}

}  // namespace Frame
