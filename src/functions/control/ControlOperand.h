#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class Machine;

// How the control functions read their operands, where it differs from the
// register operand of STO and RCL (functions/RegisterOperand.h, whose words,
// registers and cells are used here as well): numbers are read tolerantly (the
// longest leading number, 0 for none) and cut toward zero, a register cell by
// its payload without a look at its tag, and a stack letter may come in either
// case. Numbers stay doubles until a range check has passed, so no value can
// overflow an int.
namespace ControlOperand {

// ASN's key field: the text after the second double quote; "" when there is
// none.
QString afterQuoted(const QString& instruction);

// The whole number a text begins with, cut toward zero.
double whole(QStringView text);
// The same for a register cell's payload, its tag not examined.
double wholeOfCell(const QString& cell);

// The label a register cell designates (GTO IND, XEQ IND): a number's whole
// part with at least two digits (7 gives "07", 123 "123", -7 "-07"), each
// digit the value's own however large; a text as it stands.
QString labelOfCell(const QString& cell);

// The stack index of a register letter (L 0, X 1, Y 2, Z 3, T 4), any case;
// -1 for any other word.
int stackIndex(QStringView word);

// The flag number of "SF 05", "SF IND 05", "SF IND X" or "SF IND ST X";
// nothing when the operand names no register (a letter that is no stack
// register, a data register that does not exist).
std::optional<double> flagNumber(const Machine& m, const QString& instruction);

}  // namespace ControlOperand
