/*
 * Does decimal arithmetic on a sign, a 128-bit whole coefficient and a power of ten, so that
 * rounding to a Decimal can wait until rounded(). Addition, multiplication and division shorten
 * long operands to fit the integer work, then pass the result through keep(). Digits cut off there
 * leave a 5 in the last place if any was not 0, so later steps still see that something lay below.
 * Subtraction, comparison and frac() are built on addition.
 */
#include "core/WideDecimal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using U128 = unsigned __int128;

// 10^38 is the largest power of ten that 128 bits hold, hence 39 entries, 0 to 38.
constexpr std::array<U128, 39> kPowers = [] {
    std::array<U128, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

}  // namespace

int WideDecimal::digitCount(U128 n) {
    int d = 1;
    while (d < 39 && n >= kPowers[size_t(d)])
        ++d;
    return d;
}

U128 WideDecimal::power10(int n) {
    return kPowers[size_t(n)];
}

WideDecimal::WideDecimal(bool negative, U128 coefficient, int exponent)
    : negative_(negative && coefficient != 0), coefficient_(coefficient), exponent_(exponent) {}

WideDecimal::WideDecimal(const Decimal& d)
    : WideDecimal(d.isNegative(), d.mantissa(), d.exponent() - (Decimal::kDigits - 1)) {}

WideDecimal WideDecimal::keep(int digits) const {
    const int n = digitCount(coefficient_);
    if (n <= digits) return *this;
    // One digit more than the excess goes, to make room for the 5: 12345 kept to 3 digits drops
    // 345 and becomes 125, with the exponent up by 2.
    const int drop = n - digits + 1;
    const U128 unit = kPowers[size_t(drop)];
    const U128 rest = coefficient_ % unit;
    return {negative_, coefficient_ / unit * 10 + (rest != 0 ? 5 : 0), exponent_ + drop - 1};
}

Decimal WideDecimal::rounded(int place) const {
    if (coefficient_ == 0) return {};
    const int n = digitCount(coefficient_);
    int drop = n - Decimal::kDigits;
    // INT_MIN means that no place was asked for, and must not enter the subtraction, which could
    // overflow.
    if (place != INT_MIN) drop = std::max(drop, place - exponent_);
    if (drop <= 0) return Decimal::fromParts(negative_, coefficient_, exponent_);
    // At drop == n the value can still round up to one unit; beyond that it is under a tenth of a
    // unit, so 0.
    if (drop > n) return {};
    const U128 unit = kPowers[size_t(drop)];
    U128 q = coefficient_ / unit;
    // Halves go away from zero, as the sign is held apart: 123.45 at place -1 gives 123.5.
    if (coefficient_ % unit >= unit / 2) ++q;
    return Decimal::fromParts(negative_, q, exponent_ + drop);
}

WideDecimal WideDecimal::operator-() const {
    return {!negative_, coefficient_, exponent_};
}

WideDecimal WideDecimal::abs() const {
    return {false, coefficient_, exponent_};
}

WideDecimal operator+(const WideDecimal& x, const WideDecimal& y) {
    // Zeros leave early: below, a b that lies wholly under the last place counts as a remainder,
    // which a zero is not.
    if (x.isZero()) return y;
    if (y.isZero()) return x;
    WideDecimal a = x.keep(35);
    WideDecimal b = y.keep(35);
    int topA = a.exponent_ + WideDecimal::digitCount(a.coefficient_);
    const int topB = b.exponent_ + WideDecimal::digitCount(b.coefficient_);
    if (topA < topB) {
        std::swap(a, b);
        topA = topB;
    }
    int low = std::min(a.exponent_, b.exponent_);
    U128 ca = 0, cb = 0;
    if (topA - low <= WideDecimal::kMaxDigits) {
        ca = a.coefficient_ * kPowers[size_t(a.exponent_ - low)];
        cb = b.coefficient_ * kPowers[size_t(b.exponent_ - low)];
    } else {
        // b reaches far below a's last digit: a keeps 37 digits and one more
        // place, where a 5 stands for b's digits below.
        low = topA - WideDecimal::kMaxDigits;
        // a has at most 35 digits, so only b can reach below low, and shift is positive.
        const int shift = low - b.exponent_;
        const U128 kept = shift <= 38 ? b.coefficient_ / kPowers[size_t(shift)] : 0;
        const bool rest = shift > 38 || b.coefficient_ % kPowers[size_t(shift)] != 0;
        ca = a.coefficient_ * kPowers[size_t(a.exponent_ - low + 1)];
        cb = kept * 10 + (rest ? 5 : 0);
        --low;
    }
    WideDecimal sum;
    if (a.negative_ == b.negative_)
        sum = {a.negative_, ca + cb, low};
    else if (ca >= cb)
        sum = {a.negative_, ca - cb, low};
    else
        sum = {b.negative_, cb - ca, low};
    return sum.keep(WideDecimal::kMaxDigits);
}

WideDecimal operator-(const WideDecimal& a, const WideDecimal& b) {
    return a + -b;
}

WideDecimal operator*(const WideDecimal& x, const WideDecimal& y) {
    if (x.isZero() || y.isZero()) return {};
    WideDecimal a = x;
    WideDecimal b = y;
    // The product of an m-digit and an n-digit coefficient has at most m + n
    // digits, and 38 of them fit.
    const int da = WideDecimal::digitCount(a.coefficient_);
    const int db = WideDecimal::digitCount(b.coefficient_);
    if (da + db > 38) {
        // Lengths of 30 and 12 cut the longer to 26 digits; two of 25 are cut to 19 each.
        if (da > 19 && db > 19) {
            a = a.keep(19);
            b = b.keep(19);
        } else if (da > db) {
            a = a.keep(38 - db);
        } else {
            b = b.keep(38 - da);
        }
    }
    const WideDecimal product{a.negative_ != b.negative_, a.coefficient_ * b.coefficient_,
                              a.exponent_ + b.exponent_};
    return product.keep(WideDecimal::kMaxDigits);
}

WideDecimal operator/(const WideDecimal& x, const WideDecimal& y) {
    const WideDecimal a = x;
    // y must not be zero. 1/3 gives 36 threes and a 5, with exponent -37.
    const WideDecimal b = y.keep(17);
    // The dividend widened to 37 digits over a divisor of at most 17 leaves a
    // quotient of 20 digits or more; a 5 after them stands for a remainder.
    const int k = WideDecimal::kMaxDigits - WideDecimal::digitCount(a.coefficient_);
    const U128 n = a.coefficient_ * kPowers[size_t(k)];
    const U128 q = n / b.coefficient_;
    const bool rest = n % b.coefficient_ != 0;
    const WideDecimal quotient{a.negative_ != b.negative_, q * 10 + (rest ? 5 : 0),
                               a.exponent_ - k - b.exponent_ - 1};
    return quotient.keep(WideDecimal::kMaxDigits);
}

std::strong_ordering operator<=>(const WideDecimal& a, const WideDecimal& b) {
    // The sign of the difference decides, so 10 with exponent 0 equals 1 with exponent 1.
    const WideDecimal d = a - b;
    if (d.isZero()) return std::strong_ordering::equal;
    return d.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
}

WideDecimal WideDecimal::trunc() const {
    if (exponent_ >= 0) return *this;
    const int shift = -exponent_;
    // No coefficient reaches 10^39, so a larger shift leaves nothing.
    if (shift > 38) return {};
    return {negative_, coefficient_ / kPowers[size_t(shift)], 0};
}

WideDecimal WideDecimal::frac() const {
    // Keeps the sign, as trunc() goes toward zero: -2.7 gives -0.7.
    return *this - trunc();
}
