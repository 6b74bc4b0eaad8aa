/*
 * Turns the text of an instruction, or of a register cell, into the number or label a control
 * function works on. Plain text goes through whole, a cell through wholeOfCell or labelOfCell.
 * flagNumber joins these steps: it reads the flag straight from the text, or first picks the
 * pointer register and then reads the number in its cell.
 */
#include "functions/control/ControlOperand.h"

#include "core/Cell.h"
#include "core/Decimal.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "functions/RegisterOperand.h"

#include <cmath>

namespace ControlOperand {

QString afterQuoted(const QString& instruction) {
    const qsizetype first = instruction.indexOf(QLatin1Char('"'));
    if (first < 0) return {};
    const qsizetype second = instruction.indexOf(QLatin1Char('"'), first + 1);
    // The blank after the quote stays: ASN "SIN" 11 gives " 11".
    return second < 0 ? QString() : instruction.mid(second + 1);
}

double whole(QStringView text) {
    const double v = std::trunc(NumberText::read(text));
    // Infinity and NaN become 0 too, and -0.5, cut to -0, comes out as plain 0.
    return std::isfinite(v) && v != 0 ? v : 0.0;  // no negative zero
}

double wholeOfCell(const QString& cell) {
    return whole(Cell::payload(cell));
}

QString labelOfCell(const QString& cell) {
    if (!Cell::isNumber(cell)) return Cell::payload(cell);
    return NumberText::wholeDigits(Cell::decimal(cell), 2);
}

int stackIndex(QStringView word) {
    if (word.size() != 1) return -1;
    const QChar upper = word[0].toUpper();
    return RegisterOperand::stackIndex(QStringView(&upper, 1));
}

std::optional<double> flagNumber(const Machine& m, const QString& instruction) {
    using RegisterOperand::Bank;
    using RegisterOperand::word;
    if (!instruction.contains(QStringLiteral(" IND"), Qt::CaseInsensitive))
        return whole(word(instruction, 2));
    // The pointer is named by position: the fourth word after ST, which must
    // be a stack letter, else the third, a stack letter or a register number.
    RegisterOperand::Register pointer;
    if (instruction.contains(QStringLiteral(" ST"), Qt::CaseInsensitive)) {
        pointer = {Bank::Stack, stackIndex(word(instruction, 4))};
    } else if (const int s = stackIndex(word(instruction, 3)); s >= 0) {
        pointer = {Bank::Stack, s};
    } else {
        pointer = {Bank::Data, RegisterOperand::dataIndex(m, whole(word(instruction, 3)))};
    }
    // A bad stack letter and a missing data register both arrive here as a negative index, which
    // must be caught before the cell is read.
    if (pointer.index < 0) return std::nullopt;
    return wholeOfCell(RegisterOperand::cellOf(m, pointer));
}

}  // namespace ControlOperand
