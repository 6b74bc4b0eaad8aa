#pragma once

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

// Closes an open number entry outside PRGM mode as a function does before it
// acts: the number keyed in goes through the range test of a result
// (General::RangeTest), becomes X as a number cell, and trace mode prints it.
// A number beyond the range (flag 24 clear) never reaches X: X is 0 with
// stack lift disabled, as after a back-arrow that deleted the whole entry,
// and the answer is OUT OF RANGE for the caller to report; the function the
// key carries is then not performed. Nothing happens without an open entry.
int CloseNumberEntry(Machine& m);

// Closes an open number entry outside PRGM mode by a key or command that is
// no function (a mode key, the reset): X keeps the number as keyed, unless it
// lies beyond the range: then X becomes what CloseNumberEntry makes of it, and
// so does the answer. Nothing is printed.
int EndNumberEntry(Machine& m);

// Records an open entry in PRGM mode as its program line, as the next
// function key would: the number or the quoted ALPHA text being keyed. Every
// command that resets the calculator's state, and the quit, call it before
// they act (a command that asks first, once the user goes ahead), so no line
// the user keyed is dropped. Returns whether a line was recorded: nothing
// happens without an open entry or outside PRGM mode.
bool RecordOpenLine(Machine& m);

// Takes away the line being keyed in PRGM mode unrecorded, as Edit > Clear
// and Cut do; the display then shows the current line. Returns whether there
// was one.
bool DropOpenLine(Machine& m);

// How a character of the display's set is spoken: its name for the
// punctuation and the calculator's own glyphs, else the character itself.
QString SpeechName(int code);

// The decimal separator of the user's locale, which number entry writes.
QChar LocaleDecimal();

}  // namespace Calculator
