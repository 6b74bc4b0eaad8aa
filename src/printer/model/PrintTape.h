#pragma once

#include <QString>

class Machine;

namespace General {

// The printer's one output routine. text is a left column, optionally followed
// by the line separator and a right column. Prints only with the printer
// attached (flag 55) and either trace mode on (flag 21) or force.
void PrintTape(Machine& m, const QString& text, bool force);

// The calculator's special character codes as the tape prints them: the cell
// separators become blanks, codes 12, 13, 29 and 126 become µ, ∆, ≠ and ∑.
// A Tab or a line feed (a script line printed whole) becomes a blank too: a
// tape row is one record of the tape file and of the text export.
QString TapeCharacters(QString text);

}  // namespace General
