#pragma once

#include "core/Decimal.h"

#include <climits>

// An exact decimal of up to 37 digits, for the steps of a computation that
// rounds once at its end (a sum of a ten-digit number and a twenty-digit
// product, hours turned into seconds and back). Sums, differences and
// products are exact while their digits fit; a quotient keeps 27 digits.
//
// Where digits must go (a sum of numbers far apart in size, a quotient),
// the last digit kept is a 5 standing for the nonzero digits dropped: it lies
// strictly between the neighbours of the exact value at that place, far below
// the tenth digit, so the final rounding comes out as for the exact value.
class WideDecimal {
  public:
    static constexpr int kMaxDigits = 37;

    constexpr WideDecimal() = default;
    WideDecimal(const Decimal& d);  // NOLINT: implicit, every Decimal is one
    WideDecimal(std::int64_t n) : WideDecimal(Decimal(n)) {}  // NOLINT
    WideDecimal(int n) : WideDecimal(Decimal(n)) {}           // NOLINT

    // Ten digits, or the digits down to 10^place when there are fewer there,
    // rounded half away from zero.
    Decimal rounded(int place = INT_MIN) const;

    bool isZero() const { return coefficient_ == 0; }
    bool isNegative() const { return negative_; }
    // The value is ±coefficient() × 10^exponent().
    unsigned __int128 coefficient() const { return coefficient_; }
    int exponent() const { return exponent_; }

    WideDecimal operator-() const;
    WideDecimal abs() const;
    friend WideDecimal operator+(const WideDecimal& a, const WideDecimal& b);
    friend WideDecimal operator-(const WideDecimal& a, const WideDecimal& b);
    friend WideDecimal operator*(const WideDecimal& a, const WideDecimal& b);
    // b must not be zero.
    friend WideDecimal operator/(const WideDecimal& a, const WideDecimal& b);
    friend std::strong_ordering operator<=>(const WideDecimal& a, const WideDecimal& b);
    friend bool operator==(const WideDecimal& a, const WideDecimal& b) { return (a <=> b) == 0; }

    // The integer part toward zero, and the rest with the number's sign.
    WideDecimal trunc() const;
    WideDecimal frac() const;

    // Counts the digits of a coefficient; 10^n for n up to 38.
    static int digitCount(unsigned __int128 n);
    static unsigned __int128 power10(int n);

  private:
    WideDecimal(bool negative, unsigned __int128 coefficient, int exponent);
    // At most `digits` digits: the rest dropped, a 5 standing for them.
    WideDecimal keep(int digits) const;

    bool negative_ = false;
    unsigned __int128 coefficient_ = 0;
    int exponent_ = 0;
};
