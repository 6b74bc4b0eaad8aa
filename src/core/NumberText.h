#pragma once

#include <QString>
#include <QStringView>

class Decimal;

// Locale-independent conversions between numbers and their texts. Payloads are
// always written with "." and read tolerantly, so memory written anywhere reads
// back the same everywhere.
namespace NumberText {

// Where the parts of the longest leading decimal number of a text lie: after
// leading blanks an optional sign, digits, one decimal mark ("." or ","),
// more digits, and an optional exponent ("E" or "e", optional sign, digits).
// An incomplete exponent ("1E+") is not part of the number.
struct Scan {
    bool found = false;  // the text begins with a number (one digit at least)
    bool negative = false;
    qsizetype intBegin = 0, intEnd = 0;    // the integer digits
    qsizetype fracBegin = 0, fracEnd = 0;  // the fraction digits
    bool point = false;                    // a decimal mark was written
    bool expNegative = false;
    qsizetype expBegin = 0, expEnd = 0;  // the exponent digits (none: equal)
    int consumed = 0;                    // characters used, blanks included
};
Scan scan(QStringView text);

// The value of that number as the nearest double. Text that does not begin
// with a number reads as 0. Never throws. *consumed (optional) receives the
// characters used.
double read(QStringView text, int* consumed = nullptr);

// The register form "+0.000000000E+00;-0.000000000E+00;+0.000000000E+00":
// sign, one digit, ".", nine digits, "E", exponent sign, at least two digits.
// Negative zero, NaN and infinities come out as "+0.000000000E+00".
QString registerForm(double value);

// n with at least the given number of digits, leading zeros added, and a sign
// only when negative: padded(5, 2) "05", padded(255, 2) "255", padded(-1, 2)
// "-01", padded(7, 3) "007".
QString padded(qint64 n, int digits);

// The whole part of v (cut toward zero) written as padded writes n, every
// digit the value's own however large: 1E99 is a 1 and 99 zeros, never the
// digits of the double nearest it. A magnitude beyond the registers' range
// (a text may begin with one) comes out in the register form instead.
QString wholeDigits(const Decimal& v, int digits);

}  // namespace NumberText
