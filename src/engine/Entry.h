#pragma once

#include "core/VarsCalculator.h"

#include <QChar>
#include <QString>

class Machine;

// Number and ALPHA entry, one key at a time, all at key press.
namespace Calculator {

// A number-entry key: "0".."9", "." (decimal point), "E" (EEX), "C" (CHS) or
// "D" (back-arrow). The entry text lives in Sequence ("+12.5E-07") and, in
// run mode, as the payload of X. Returns 0, or the result of the function
// preview a key is handed on to (CHS, CLX, CLD).
int KeyPad(Machine& m, const QString& key);

// An ALPHA-entry key: a character code in decimal digits, or "D"
// (back-arrow). Run mode edits the ALPHA register, PRGM mode the quoted line
// in Sequence. Returns 0, or the result of CLA's preview.
int KeyAlpha(Machine& m, const QString& key);

// How an open entry ends: at a function key, which then acts on the number,
// or by anything else (a mode key, a menu command, the memory viewer, the
// power, the quit, an end from outside).
enum class EntryEnd { Function, Other };

// The one place an open entry closes, whatever closes it; every number
// keyed passes the same range test here (General::RangeTest), as a pasted
// one does.
// - Run mode, a number being keyed: within the range it becomes X, at a
//   function key as a number cell that trace mode prints, else X keeps it as
//   keyed. Beyond the range (flag 24 clear) it never reaches X: X is 0 with
//   stack lift disabled, as after a back-arrow that deleted the whole entry,
//   and the answer is OUT OF RANGE; the function the key carries is then not
//   performed, the command or the click not made.
// - PRGM mode, the line being keyed (a number or a quoted ALPHA text): it
//   is recorded, a number line through RangeTestLine; one refused there is
//   dropped unrecorded and the answer is OUT OF RANGE.
// The caller reports a non-zero answer. An ALPHA entry in run mode, an
// operand prompt, or no entry at all: nothing happens, the answer is 0.
int CloseEntry(Machine& m, EntryEnd how);

// The calculator's state as CloseEntry(m, EntryEnd::Other) would leave it,
// for a writer that must leave the running calculator as it is (the
// continuous save): what ENTER would have entered, through the same range
// test. A number keyed is X as keyed, or clamped, or 0 when refused; a line
// keyed in PRGM mode is in a copy of its program, the pointer on it, unless
// refused. Nothing of m changes; with no entry open, m's own state.
VarsCalculator ClosedEntryState(const Machine& m);

// The answer CloseEntry would give now; nothing changes.
int RangeTestEntry(const Machine& m);

// For a command about to read or take X or the program (Copy, Cut, Paste):
// when the entry open is a number that the range test refuses, it ends first
// as any command ends it (General::ResetCalcState: refused, OUT OF RANGE
// shown). True then: the command does nothing more. An entry the test lets
// in stays open.
bool RefusesOpenEntry(Machine& m);

// For a command that acts once the entry is done with (a click of the memory
// viewer, the quit): an open entry ends first, as any command ends it
// (General::ResetCalcState), through the range test. True when the number
// keyed was refused there (OUT OF RANGE shown): the command then does
// nothing more with X.
bool EndEntryFirst(Machine& m);

// Records an open entry in PRGM mode as its program line, as CloseEntry
// does, for a command that goes on with the program memory (a save, a load,
// an export); the command's own reset then ends whatever is left. A number
// line RangeTestLine refuses is left open, for the key or the reset that
// closes it next to refuse and report. Returns whether a line was recorded.
bool RecordOpenLine(Machine& m);

// The line being keyed in PRGM mode as it will be recorded: a number without
// its positive sign (12.5, -3E-12), or a double quote and the ALPHA text.
QString OpenLine(const Machine& m);

// Takes away the line being keyed in PRGM mode unrecorded, as Edit > Clear
// and Cut do; the display then shows the current line. Returns whether there
// was one.
bool DropOpenLine(Machine& m);

// The range test of a number line on its way into a program, keyed or
// pasted alike: beyond the range it is OUT OF RANGE, unless flag 24 is set:
// the line then becomes the largest magnitude with its sign; below the range
// the line becomes 0. Any other line passes as it is; the answer is then 0.
int RangeTestLine(const Machine& m, QString& line);

// A number as its keys would enter it as a program line: ten digits at
// most, "E" and the exponent, the locale's decimal separator as number entry
// writes it (12.5, -3E-12, 9.999999999E+99).
QString KeyedNumber(double value);

// How a character of the display's set is spoken: its name for the
// punctuation and the calculator's own glyphs, else the character itself.
QString SpeechName(int code);

// The decimal separator of the user's locale, which number entry writes.
QChar LocaleDecimal();

}  // namespace Calculator
