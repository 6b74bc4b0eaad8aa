#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class Machine;

// Reading the operands of the control functions from their instruction text.
// Numbers are read tolerantly (the longest leading number, 0 for none) and cut
// toward zero; they stay doubles until a range check has passed, so no value
// can overflow an int.
namespace ControlOperand {

// The words of an instruction, split at single blanks (empty words kept).
QStringList words(const QString& instruction);
// Word i, or "" when there are fewer words.
QString word(const QStringList& words, int i);
// The text between the first two double quotes (to the end when unclosed).
QString quoted(const QString& instruction);
// The text after the second double quote; "" when there is none.
QString afterQuoted(const QString& instruction);

// The whole number a text begins with, cut toward zero.
double whole(QStringView text);
// The same for a register cell's payload, its tag not examined.
double wholeOfCell(const QString& cell);

// The stack index of a register letter (L 0, X 1, Y 2, Z 3, T 4), any case;
// -1 for any other word.
int stackIndex(QStringView word);
// The data register a reading names, when it exists.
std::optional<int> dataRegister(const Machine& m, double r);

// The flag number of "SF 05", "SF IND 05", "SF IND X" or "SF IND ST X";
// nothing when the operand names no register (a letter that is no stack
// register, a data register that does not exist).
std::optional<double> flagNumber(const Machine& m, const QString& instruction);

}  // namespace ControlOperand
