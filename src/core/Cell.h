#pragma once

#include "core/Decimal.h"

#include <QString>
#include <QStringView>

// A register cell is the text form of every stack element, data register and
// most display-register values: a one-letter tag, the separator and a payload.
// Tag "r" holds a number in register form, anything else is ALPHA text.
namespace Cell {

inline constexpr QChar kSep{0x80};
inline constexpr QChar kLineSep{0};

// "r" + separator + "+0": the cleared register.
QString zero();
// A number cell in register form ("+1.234500000E+03").
QString number(double value);
QString number(const Decimal& value);
// A text cell ("t" + separator + text).
QString text(const QString& payload);
// A text cell as a register keeps it: the payload cut, at a character's end,
// so that the whole cell fits the files' field (Bounds::kCellBytes of UTF-8).
// Every text that enters a register from outside goes through here, so that
// what the register shows is what the next start shows.
QString storedText(QStringView payload);

// The text with neither separator in it: a field of a program line or of a
// key entry, which a separator would split.
QString withoutSeparators(QString text);

bool isNumber(const QString& cell);
// The payload: everything after the first separator; for a cell without one,
// everything from the third character on (an empty cell gives "").
QString payload(const QString& cell);
// Whether the payload of a number cell is a number read whole: the register
// form, or a number as entry or a run leaves it in X ("+12.", "1,5", "0.5",
// "1E+", an exponent begun without its digits). A payload with more after its
// number ("+1.23456789U+05", a damaged byte) is not, nor one without a digit.
bool isWholeNumber(const QString& cell);
// The numeric value of a cell's payload (tolerant: a non-number reads as 0).
double value(const QString& cell);
// The same as the calculator's exact number.
Decimal decimal(const QString& cell);

}  // namespace Cell
