#pragma once

#include <QString>
#include <QStringView>

// Locale-independent conversions between numbers and their texts. Payloads are
// always written with "." and read tolerantly, so memory written anywhere reads
// back the same everywhere.
namespace NumberText {

// The longest leading decimal number of text after leading blanks: optional
// sign, digits, one decimal mark ("." or ","), an optional exponent. Text that
// does not begin with a number reads as 0; an incomplete exponent ("1E+") is
// ignored. Never throws. *consumed (optional) receives the characters used.
double read(QStringView text, int* consumed = nullptr);

// The register form "+0.000000000E+00;-0.000000000E+00;+0.000000000E+00":
// sign, one digit, ".", nine digits, "E", exponent sign, at least two digits.
// Negative zero, NaN and infinities come out as "+0.000000000E+00".
QString registerForm(double value);

// n with at least the given number of digits, leading zeros added, and a sign
// only when negative: padded(5, 2) "05", padded(255, 2) "255", padded(-1, 2)
// "-01", padded(7, 3) "007".
QString padded(qint64 n, int digits);

}  // namespace NumberText
