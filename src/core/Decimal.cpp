/*
 * Does decimal arithmetic on a sign, a ten-digit integer mantissa and the exponent of its first
 * digit, so 1500 is 1500000000 with exponent 3. The four operations work in WideDecimal and round
 * at the end, while the remainder is computed on integers. fromParts and read normalise what they
 * build: a nonzero mantissa fills ten digits and zero has no minus sign, which comparison and
 * truncation rely on.
 */
#include "core/Decimal.h"

#include "core/NumberText.h"
#include "core/WideDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Exponents beyond this (of a payload or of a product) stand for overflow,
// and below its negative for zero, so exponent sums never overflow an int.
constexpr int kExponentLimit = 999999;
constexpr std::uint64_t kFirstMantissa = 1000000000ULL;  // 10^9
constexpr std::uint64_t kMantissaEnd = 10000000000ULL;   // 10^10

std::uint64_t pow10u(int n) {
    return std::uint64_t(WideDecimal::power10(n));
}

// The digits without their trailing zeros, and the power of ten of the last.
struct Stripped {
    std::uint64_t digits;
    long long exponent;
};

// 1500 starts as 1500000000 and -6 and ends as 15 and 2. Zero is kept out of the loop, which would
// never end on it.
Stripped stripped(const Decimal& d) {
    Stripped s{d.mantissa(), d.exponent() - (Decimal::kDigits - 1LL)};
    while (s.digits != 0 && s.digits % 10 == 0) {
        s.digits /= 10;
        ++s.exponent;
    }
    return s;
}

// 10^e mod n.
unsigned __int128 tenPowerMod(long long e, std::uint64_t n) {
    // Squares and multiplies, reducing at each step. Factors below 10^10 give products below
    // 10^20, too large for 64 bits. For n = 1 the result has to be 0, hence 1 % n.
    unsigned __int128 result = 1 % n;
    unsigned __int128 b = 10 % n;
    for (; e > 0; e >>= 1, b = b * b % n)
        if (e & 1) result = result * b % n;
    return result;
}

}  // namespace

Decimal::Decimal(std::int64_t n) {
    // Negating as unsigned also holds for the lowest 64-bit value, whose magnitude no signed one
    // can express.
    const auto magnitude = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    *this = fromParts(n < 0, magnitude, 0);
}

Decimal Decimal::fromParts(bool negative, unsigned __int128 coefficient, int exponent) {
    Decimal d;
    if (coefficient == 0) return d;
    const int n = WideDecimal::digitCount(coefficient);
    long long low = exponent;  // the power of ten of the mantissa's last digit
    if (n > kDigits) {
        int drop = n - kDigits;
        const unsigned __int128 unit = WideDecimal::power10(drop);
        auto q = std::uint64_t(coefficient / unit);
        if (coefficient % unit >= unit / 2) ++q;
        // Rounding up can carry into an eleventh digit: 99999999995 gives q = 10^10, which becomes
        // 10^9 with one more digit dropped.
        if (q == kMantissaEnd) {
            q = kFirstMantissa;
            ++drop;
        }
        d.mantissa_ = q;
        low += drop;
    } else {
        d.mantissa_ = std::uint64_t(coefficient) * pow10u(kDigits - n);
        low -= kDigits - n;
    }
    const long long first = low + kDigits - 1;
    if (first > kExponentLimit) return overflow(negative);
    // A fresh zero, so that an underflow leaves no minus sign behind.
    if (first < -kExponentLimit) return Decimal();
    d.negative_ = negative;
    d.exponent_ = int(first);
    return d;
}

Decimal Decimal::read(QStringView text) {
    const NumberText::Scan s = NumberText::scan(text);
    if (!s.found) return {};

    // The first eleven significant digits, and where the first one stands.
    std::uint64_t m = 0;
    int taken = 0;
    int roundDigit = 0;
    long long first = 0;
    bool seen = false;
    auto take = [&](QChar c, long long position) {
        const int digit = c.unicode() - '0';
        // Leading zeros only move the position: in 0.00123 the 1 stands at -3, which becomes the
        // exponent.
        if (!seen) {
            if (digit == 0) return;
            seen = true;
            first = position;
        }
        if (taken < kDigits) {
            m = m * 10 + std::uint64_t(digit);
            ++taken;
        } else if (taken == kDigits) {
            // Halves round away from zero, so the eleventh digit alone decides and the loops may
            // stop after it.
            roundDigit = digit;
            ++taken;
        }
    };
    const long long intDigits = s.intEnd - s.intBegin;
    for (qsizetype i = s.intBegin; i < s.intEnd && taken <= kDigits; ++i)
        take(text[i], intDigits - 1 - (i - s.intBegin));
    for (qsizetype i = s.fracBegin; i < s.fracEnd && taken <= kDigits; ++i)
        take(text[i], -1 - (i - s.fracBegin));
    if (!seen) return {};
    for (int i = std::min(taken, kDigits); i < kDigits; ++i)
        m *= 10;

    long long e = 0;
    // Further digits are ignored once e reaches 10^8, already beyond kExponentLimit, so a long
    // exponent cannot overflow e.
    for (qsizetype i = s.expBegin; i < s.expEnd; ++i)
        if (e < 100000000) e = e * 10 + (text[i].unicode() - '0');
    first += s.expNegative ? -e : e;

    // The increment happens only when rounding up: 9.9999999995 carries to 10^10 and becomes 10^9
    // with first raised from 0 to 1.
    if (roundDigit >= 5 && ++m == kMantissaEnd) {
        m = kFirstMantissa;
        ++first;
    }
    if (first > kExponentLimit) return overflow(s.negative);
    if (first < -kExponentLimit) return {};
    Decimal d;
    d.negative_ = s.negative;
    d.mantissa_ = m;
    d.exponent_ = int(first);
    return d;
}

Decimal Decimal::largest(bool negative) {
    Decimal d;
    d.negative_ = negative;
    d.mantissa_ = kMantissaEnd - 1;
    d.exponent_ = 99;
    return d;
}

Decimal Decimal::overflow(bool negative) {
    Decimal d;
    d.negative_ = negative;
    // Not zero, so the sign survives; the exponent makes range() answer Above.
    d.mantissa_ = kFirstMantissa;
    d.exponent_ = kExponentLimit;
    return d;
}

QString Decimal::registerForm() const {
    if (isZero()) return QStringLiteral("+0.000000000E+00");
    char buf[24];
    char* p = buf;
    *p++ = negative_ ? '-' : '+';
    char digits[kDigits];
    std::uint64_t m = mantissa_;
    for (int i = kDigits - 1; i >= 0; --i, m /= 10)
        digits[i] = char('0' + m % 10);
    *p++ = digits[0];
    *p++ = '.';
    for (int i = 1; i < kDigits; ++i)
        *p++ = digits[i];
    *p++ = 'E';
    *p++ = exponent_ < 0 ? '-' : '+';
    const int e = std::abs(exponent_);
    // At least two exponent digits, more when needed: 1500 gives +1.500000000E+03. Six of them
    // make 20 characters, within buf.
    if (e < 10) *p++ = '0';
    p = std::to_chars(p, buf + sizeof buf, e).ptr;
    return QString::fromLatin1(buf, p - buf);
}

double Decimal::toDouble() const {
    if (isZero()) return 0.0;
    // Ten digits and a power of ten up to 10^22 are exact doubles, so one
    // multiplication or division rounds correctly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int k = exponent_ - (kDigits - 1);
    double v = 0.0;
    if (k >= 0 && k <= 22) {
        v = double(mantissa_) * kPowers[k];
    } else if (k < 0 && k >= -22) {
        v = double(mantissa_) / kPowers[-k];
    } else {
        const QByteArray text = registerForm().toLatin1();
        const char* first = text.constData() + 1;  // from_chars takes no "+"
        const auto r = std::from_chars(first, text.constData() + text.size(), v);
        // from_chars leaves v as it was when out of range, so the sign of k tells overflow from
        // underflow.
        if (r.ec == std::errc::result_out_of_range) v = k > 0 ? HUGE_VAL : 0.0;
    }
    return negative_ ? -v : v;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    if (!isZero()) d.negative_ = !negative_;
    return d;
}

Decimal Decimal::abs() const {
    Decimal d = *this;
    d.negative_ = false;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return (WideDecimal(a) + WideDecimal(b)).rounded();
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return (WideDecimal(a) - WideDecimal(b)).rounded();
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return (WideDecimal(a) * WideDecimal(b)).rounded();
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    return (WideDecimal(a) / WideDecimal(b)).rounded();
}

// The result takes the sign of a. b must not be zero, as its digits serve in the modulus.
Decimal remainder(const Decimal& a, const Decimal& b) {
    if (a.isZero()) return a;
    // Both as integers times 10^low, low the lower of their last digits'
    // powers: the remainder is that of the integers, times 10^low.
    const Stripped x = stripped(a);
    const Stripped y = stripped(b);
    if (x.exponent >= y.exponent) {
        // 1000 by 7: 1 % 7 times 6 (10^3 mod 7), % 7, is 6. Reducing the power first lets the
        // exponents lie far apart.
        const unsigned __int128 r =
            x.digits % y.digits * tenPowerMod(x.exponent - y.exponent, y.digits) % y.digits;
        return Decimal::fromParts(a.isNegative(), r, int(y.exponent));
    }
    // Ten digits end at least ten places below b's last one: smaller than b.
    if (y.exponent - x.exponent >= Decimal::kDigits) return a;
    // 7.5 by 2: 75 with exponent -1, modulus 2 * 10 = 20, remainder 15, that is 1.5. The modulus
    // stays below 10^19.
    const unsigned __int128 modulus = y.digits * WideDecimal::power10(int(y.exponent - x.exponent));
    return Decimal::fromParts(a.isNegative(), x.digits % modulus, int(x.exponent));
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Zero is never negative, so differing signs decide.
    if (a.negative_ != b.negative_)
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    std::strong_ordering magnitude = std::strong_ordering::equal;
    // A zero's exponent says nothing of its size, so comparing exponents could put it above 0.001.
    if (a.isZero() || b.isZero())
        magnitude = a.mantissa_ <=> b.mantissa_;
    else if (a.exponent_ != b.exponent_)
        magnitude = a.exponent_ <=> b.exponent_;
    else
        magnitude = a.mantissa_ <=> b.mantissa_;
    return a.negative_ ? 0 <=> magnitude : magnitude;
}

Decimal Decimal::trunc() const {
    if (isZero() || exponent_ >= kDigits - 1) return *this;
    if (exponent_ < 0) return {};
    // 12.75 has exponent 1: unit is 10^8 and 1275000000 becomes 1200000000. The first digit stays,
    // so the mantissa remains normalised.
    const std::uint64_t unit = pow10u(kDigits - 1 - exponent_);
    Decimal d = *this;
    d.mantissa_ = mantissa_ / unit * unit;
    return d;
}

Decimal Decimal::frac() const {
    // Keeps the sign: -2.5 gives -0.5.
    return *this - trunc();
}

bool Decimal::isInteger() const {
    return trunc() == *this;
}

std::int64_t Decimal::toInt64() const {
    const Decimal t = trunc();
    if (t.isZero()) return 0;
    // The value must fit 64 bits, as it surely does up to exponent 17. The division is exact,
    // since trunc() cleared the digits below the units.
    const int k = t.exponent_ - (kDigits - 1);
    const auto magnitude =
        std::int64_t(k >= 0 ? t.mantissa_ * pow10u(k) : t.mantissa_ / pow10u(-k));
    return negative_ ? -magnitude : magnitude;
}

Decimal Decimal::roundedToPlace(int place) const {
    if (isZero()) return *this;
    const int low = exponent_ - (kDigits - 1);
    if (place <= low) return *this;
    const int drop = place - low;
    // Less than a tenth of the place rounds to zero. With drop = 10 a number may still round up: 7
    // to the tens gives q = 0, then 1, that is 10.
    if (drop > kDigits) return {};
    const std::uint64_t unit = pow10u(drop);
    // 2.345 to place -2: unit is 10^7, q is 234 and the rest exactly half, so 2.35.
    std::uint64_t q = mantissa_ / unit;
    if (mantissa_ % unit >= unit / 2) ++q;
    return fromParts(negative_, q, place);
}

Decimal Decimal::roundedToDigits(int digits) const {
    if (isZero()) return *this;
    // 12345 to 3 digits has exponent 4, so place 2 and 12300.
    return roundedToPlace(exponent_ - digits + 1);
}

Decimal::Range Decimal::range() const {
    if (isZero() || exponent_ < -99) return Range::Below;
    if (exponent_ > 99) return Range::Above;
    return Range::Inside;
}
