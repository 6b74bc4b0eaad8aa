#pragma once

#include <QString>

class Machine;

// What the printer functions share: the key-press preview, the head of every
// performance, the trace line, the forced report rows and the text a register
// shows on the tape.
namespace PrinterFrame {

// Shows the mnemonic (as the line it would become in PRGM mode), speaks its
// description under flag 35; the release performs it. Always 0.
int preview(Machine& m, const QString& mnemonic, const QString& spoken);

// Opens the operand prompt of LIST (three digits) or PRP (a quoted name):
// shows the mnemonic with its prompt mark and lets the engine collect the
// operand. Always 0.
int promptPreview(Machine& m, const QString& mnemonic, const QString& mark, const QString& spoken,
                  int keyState, int state);

// Every performance starts here: stack lift on, entries closed, the catalog,
// entry, prompt and SHIFT flags cleared.
void head(Machine& m);

// In PRGM mode the pending instruction becomes a program line instead of
// acting; returns the result of the insertion.
int record(Machine& m);

// The pending instruction as an unforced row (printed in trace mode only).
void traceLine(Machine& m);

// One forced row: a left column, or a left and a right column.
void print(Machine& m, const QString& left);
void print(Machine& m, const QString& left, const QString& right);

// A register as a report prints it: text between double quotes, a number in
// the tape form of the current display mode.
QString valueText(const Machine& m, const QString& cell);

// n under the mask "000": at least three digits, the sign before them.
QString threeDigits(int n);

// The end of a successful performance: instruction and display register empty.
int done(Machine& m);

}  // namespace PrinterFrame
