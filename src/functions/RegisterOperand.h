#pragma once

#include "core/ErrorCode.h"

#include <QString>
#include <QStringView>

class Machine;

// The register operand of an instruction: a data register by number
// ("STO 05", "RCL 120"), a stack register by letter ("RCL Y"), or either of
// them after IND as a pointer whose value is the number of the data register
// meant ("X<> IND 12", "ISG IND X"). The operand stays text, in the pending
// instruction and in a program line alike, and is resolved afresh at every
// execution. Only the second word (IND or not) and the last word are read, so
// "STO ST Z" and "STO IND ST Z" read as "STO Z" and "STO IND Z".
//
// A number that is negative, fractional or beyond the last data register
// addresses nothing; neither does a pointer that holds no number.
namespace RegisterOperand {

enum class Bank { Stack, Data };

struct Register {
    Bank bank = Bank::Data;
    int index = -1;  // 0..4 in the stack (L, X, Y, Z, T), 0..last among the data registers
};

struct Resolved {
    int code = ErrorCode::Nonexistent;  // or 0
    Register reg;
    QString cell;  // what the register held when it was resolved
};

// The words of an instruction, separated by single blanks: the last word (the
// whole text when there is no blank), and word n counted from 1 ("" when the
// instruction has fewer words).
QStringView lastWord(const QString& instruction);
QStringView word(const QString& instruction, int n);

// The stack element a letter names: L 0, X 1, Y 2, Z 3, T 4; -1 for any
// other word.
int stackIndex(QStringView word);

// The data register numbered n: -1 unless n is a whole number from 0 to the
// last data register.
int dataIndex(const Machine& m, double n);

// The data register a number word names, read plainly (a word that begins
// with no number reads as 0): -1 unless it is a whole number from 0 to the
// last data register.
int dataRegister(const Machine& m, QStringView word);

// The register a word names by itself: a stack letter, else a data register
// number. False when it names none.
bool directRegister(const Machine& m, QStringView word, Register& out);

// The data register a pointer's value names: its integer part (after rounding
// to 11 significant digits) without the sign; -1 when there is no such
// register (values far beyond any register count included).
int pointedRegister(const Machine& m, double value);

// The register the operand of instruction addresses now, with its cell.
// Changes nothing.
Resolved ResolveRegisterOperand(const Machine& m, const QString& instruction);

// The cell of a register, to read or to write. The register must exist.
QString& cellOf(Machine& m, const Register& r);
const QString& cellOf(const Machine& m, const Register& r);

}  // namespace RegisterOperand
