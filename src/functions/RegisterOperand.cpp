/*
 * Turns the operand text of an instruction into a register of the stack or of the data registers.
 * The last word is tried as a stack letter and then as a number; if the second word is IND, the
 * register found is only a pointer, and its value is checked as a data register number in turn.
 * Both number paths end in the same range check, so a register handed out exists at that moment.
 */
#include "functions/RegisterOperand.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/StackOps.h"

#include <cmath>

namespace RegisterOperand {

QStringView lastWord(const QString& instruction) {
    // Without a blank lastIndexOf gives -1, so the view starts at 0 and covers the whole text. The
    // view points into instruction, which must outlive it.
    return QStringView(instruction).mid(instruction.lastIndexOf(QLatin1Char(' ')) + 1);
}

QStringView word(const QString& instruction, int n) {
    QStringView rest(instruction);
    for (int i = 1; i < n; ++i) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0) return {};
        rest = rest.mid(blank + 1);
    }
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

int stackIndex(QStringView word) {
    static const QLatin1String letters[] = {QLatin1String("L"), QLatin1String("X"),
                                            QLatin1String("Y"), QLatin1String("Z"),
                                            QLatin1String("T")};
    for (int i = 0; i < 5; ++i)
        if (word.compare(letters[i], Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int dataIndex(const Machine& m, double n) {
    // The negated comparison also turns away NaN, and the upper bound is tested as a double,
    // before the conversion to int could overflow.
    if (!(n >= 0.0) || n != std::trunc(n) || n > double(m.calc.MREG.size() - 1)) return -1;
    return int(n);
}

int dataRegister(const Machine& m, QStringView word) {
    return dataIndex(m, NumberText::read(word));
}

bool directRegister(const Machine& m, QStringView word, Register& out) {
    // Letters go first because a word without a number reads as 0: "X" would otherwise name data
    // register 0.
    if (const int s = stackIndex(word); s >= 0) {
        out = {Bank::Stack, s};
        return true;
    }
    const int d = dataRegister(m, word);
    if (d < 0) return false;
    out = {Bank::Data, d};
    return true;
}

int pointedRegister(const Machine& m, double value) {
    // A pointer value of -12.7 gives 12.
    return dataIndex(m, std::fabs(General::Int(value)));
}

Resolved ResolveRegisterOperand(const Machine& m, const QString& instruction) {
    Resolved r;
    Register reg;
    // An early return hands back r with its initial code, Nonexistent.
    if (!directRegister(m, lastWord(instruction), reg)) return r;
    // For "X<> IND 12", reg is data register 12 so far; if that holds 5, the operand becomes data
    // register 5.
    if (word(instruction, 2).compare(QLatin1String("IND"), Qt::CaseInsensitive) == 0) {
        const QString& pointer = cellOf(m, reg);
        if (!Cell::isNumber(pointer)) return r;
        const int n = pointedRegister(m, Cell::value(pointer));
        if (n < 0) return r;
        reg = {Bank::Data, n};
    }
    r.code = 0;
    r.reg = reg;
    r.cell = cellOf(m, reg);
    return r;
}

QString& cellOf(Machine& m, const Register& r) {
    if (r.bank == Bank::Stack) return m.calc.Stack[size_t(r.index)];
    return m.calc.MREG[r.index];
}

const QString& cellOf(const Machine& m, const Register& r) {
    if (r.bank == Bank::Stack) return m.calc.Stack[size_t(r.index)];
    return m.calc.MREG[r.index];
}

}  // namespace RegisterOperand
