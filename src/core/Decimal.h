#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

// A number as the registers hold it: a sign, a ten-digit integer mantissa and
// the decimal exponent of its first digit, which is exactly what the register
// form "+1.234567891E+05" writes. Reading a payload and writing the register
// form lose nothing, and the arithmetic below is exact on these digits: its
// result is rounded once to ten digits, half away from zero (the register
// form's own rounding). Wider steps of a longer computation go through
// WideDecimal, which rounds only at its end.
//
// The exponent is not limited to the registers' range: the range rule is
// range(), applied where a result is stored. A magnitude beyond every range
// (an overflow, or a payload such as "1E999999999") is held as overflow().
class Decimal {
  public:
    static constexpr int kDigits = 10;

    // Zero.
    constexpr Decimal() = default;
    // An integer, rounded to ten digits beyond them.
    Decimal(std::int64_t n);  // NOLINT: implicit, as for any number type
    Decimal(int n) : Decimal(std::int64_t(n)) {}
    // Doubles are not calculator numbers: no silent conversion.
    Decimal(double) = delete;

    // The number a payload begins with, read as NumberText::read reads it
    // ("+1.5E+03", "-0.25", "7", a "," as decimal mark), its digits beyond the
    // tenth rounded away. Text that does not begin with a number reads as 0.
    static Decimal read(QStringView text);
    // ±9.999999999E99, the largest storable magnitude.
    static Decimal largest(bool negative = false);
    // A magnitude beyond every range, for a result that overflows.
    static Decimal overflow(bool negative);
    // (-1)^negative × coefficient × 10^exponent, rounded to ten digits.
    static Decimal fromParts(bool negative, unsigned __int128 coefficient, int exponent);

    // "+1.234567891E+05"; zero is "+0.000000000E+00".
    QString registerForm() const;
    // The nearest double.
    double toDouble() const;

    bool isZero() const { return mantissa_ == 0; }
    bool isNegative() const { return negative_; }
    // The ten digits as an integer (0 for zero), and the power of ten of the
    // first one: the value is mantissa() × 10^(exponent() - 9).
    std::uint64_t mantissa() const { return mantissa_; }
    int exponent() const { return exponent_; }

    Decimal operator-() const;
    Decimal abs() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // b must not be zero.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    // a - b × (a / b truncated), exactly: the sign is a's, the magnitude below
    // b's. b must not be zero.
    friend Decimal remainder(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    // The integer part, toward zero, and what is left (with the sign of the
    // number). Both exact.
    Decimal trunc() const;
    Decimal frac() const;
    bool isInteger() const;
    // The value of an integer within the 64-bit range (callers test both).
    std::int64_t toInt64() const;
    // Rounded to a multiple of 10^place, half away from zero.
    Decimal roundedToPlace(int place) const;
    // Rounded to that many significant digits; 0 or fewer rounds to the place
    // above the first digit (0.7 to 0 digits is 1, 0.3 is 0).
    Decimal roundedToDigits(int digits) const;

    // The registers' range: above 9.999999999E99 in magnitude, or below 1E-99
    // (zero included), or within.
    enum class Range { Inside, Above, Below };
    Range range() const;

  private:
    bool negative_ = false;
    std::uint64_t mantissa_ = 0;  // 0, or 10^9 .. 10^10 - 1
    int exponent_ = 0;            // 0 for zero
};
