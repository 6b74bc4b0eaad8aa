#pragma once

#include "core/Decimal.h"
#include "core/ErrorCode.h"
#include "core/PromptStates.h"
#include "core/StackOps.h"

#include <QString>

class Machine;

// The steps every built-in function takes around its own work. At key press a
// function previews itself (its name in the display, the next program line in
// PRGM mode, its spoken name, the operand prompt when it has one). At key
// release, or when a running program reaches it, it resets the entry state,
// records itself as a program line in PRGM mode, or else tests its operands,
// computes, range-tests the result, stores it (cell, LAST X, drop, X), prints
// its tape line and closes the display register and the pending instruction.
//
// A typical execution:
//
//     Frame::resetState(m);
//     int result = 0;
//     if (Frame::recordInProgram(m, result)) return result;
//     if (!Frame::isNumber(m, X)) return Frame::end(m, ErrorCode::AlphaData);
//     Decimal v = ...;
//     result = Frame::rangeTest(m, v);
//     if (result != ErrorCode::OutOfRange) Frame::store(m, v, false);
//     Frame::tapeX(m);
//     return Frame::end(m, result);
namespace Frame {

// What the key-press preview shows and opens.
struct Preview {
    QString mnemonic;
    QString speech;
    // 0: a plain function. 1..3: the digits of its operand; the display gets
    // " _", " __" or " ___", and the operand prompt opens.
    int operandDigits = 0;
    int keyState = PromptKeys::Normal;   // the prompt's keyboard
    int promptState = PromptStep::None;  // the prompt's first step
    // Show the would-be program line in PRGM mode (SIZE does not).
    bool programDisplay = true;
    // Clear a pending SHIFT (CLX keeps it).
    bool clearShift = true;
};

// The key-press phase. Changes nothing but the pending instruction, the
// display register, the prompt state and flags 46 and 47. Always 0.
int preview(Machine& m, const Preview& p);
// The preview of a function without operand.
int preview(Machine& m, const QString& mnemonic, const QString& speech);
// The preview of a function whose operand is a program's name, typed in ALPHA
// after " _" (CLP, COPY, PRP). The display keeps it in PRGM mode too.
int namePreview(Machine& m, const QString& mnemonic, const QString& speech);

// What the entry-state reset does to the stack-lift enable.
enum class Lift { On, Off, Keep };

// The entry-state reset that opens an execution: stack lift on (or as asked),
// number and ALPHA entry closed, catalog, exponent entry, prompt and SHIFT
// flags cleared.
void resetState(Machine& m, Lift lift = Lift::On);

// In PRGM mode, records the pending instruction as a program line, empties it
// and the display register, and answers true with result set to the recording's code; the function
// then returns that code without doing anything of its own. Otherwise false.
bool recordInProgram(Machine& m, int& result);

// Operand tests on a stack element (VarsCalculator::X, Y ...): a number cell.
bool isNumber(const Machine& m, int index);
// The number in a stack element's cell.
Decimal value(const Machine& m, int index);

// The range test of a result: 7 when its magnitude is above 9.999999999E99
// (unless clamp and flag 24: v becomes that largest magnitude with v's sign
// and the answer is 0); a magnitude below 1E-99 makes v 0.
int rangeTest(const Machine& m, Decimal& v, bool clamp = true);

// The store order of a result: the cell of v is built, LAST X := X, the stack
// drops for a two-operand function, X := the cell.
void store(Machine& m, const Decimal& v, bool drop);

// An unforced tape line: left column, and a right column when not empty.
void tape(Machine& m, const QString& left, const QString& right = {});
// The tape text of a stack element's cell.
QString tapeText(const Machine& m, int index);
// The usual tape line: the pending instruction, then "X=" + X + suffix.
void tapeX(Machine& m, const QString& suffix = {});

// The end of an execution: display register and pending instruction emptied.
int end(Machine& m, int result);
// The same, leaving a copy of the X cell in the display register.
int endShowingX(Machine& m, int result);

}  // namespace Frame
