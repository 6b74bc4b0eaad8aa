#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class Machine;

// Values that come from outside the calculator (the clipboard, an imported
// text file) on their way into a register cell or the ALPHA register.
namespace ValueInput {

// The number text holds as a whole (blanks around it aside), or none. It is
// read with "." as the decimal mark first, then with the calculator's own
// radix and grouping marks (flags 28 and 29), as the display and the text
// export write them: "1,234.5000" and "1.234,5000" both read 1234.5 under
// the matching flags.
std::optional<double> number(const Machine& m, QStringView text);

// number(), or else the leading number of text ("12 apples" reads 12; a text
// that does not begin with a number reads 0).
double leadingNumber(const Machine& m, QStringView text);

// The range rule of stored numbers: beyond +-9.999999999E99 (infinity too) a
// number stops there, below 1E-99 it becomes 0, and NaN becomes 0.
double storable(double x);

// False for the control characters that the calculator's character set does
// not have (line feed, Tab, ESC, DEL, the line and cell separators 0 and
// 128, ...); the codes 12, 13 and 29 (µ, ∆ and ≠ on the display) and every
// character that is no control character are its own.
bool isCalculatorCharacter(QChar c);

// text with only the calculator's characters: a control character it does not
// have would split a cell, an assignment entry or a record of the text export,
// and the display has no glyph for it. At most maxLength units of it are kept,
// never half of a character of two units, so a long text costs only what
// stays.
QString cellText(QStringView text, qsizetype maxLength = -1);

}  // namespace ValueInput
