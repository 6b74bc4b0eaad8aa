#include "functions/math/CorrectRounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace CorrectRounding {

namespace {

constexpr mpfr_prec_t kStartPrecision = 128;
// Beyond this only an exact tie of an inexact operand (practically never)
// would keep the bounds apart: the value at this precision is then taken.
constexpr mpfr_prec_t kMaxPrecision = 2048;
// Powers of ten up to this are made exactly; so is every integer operand.
constexpr int kExactPowerLimit = 400;

// The bits of 5^k, which with 2^k makes 10^k.
mpfr_prec_t bitsOfFivePower(int k) {
    return mpfr_prec_t(std::ceil(k * 2.321928094887362)) + 1;
}

}  // namespace

Real::Real(mpfr_prec_t precision) {
    mpfr_init2(v_, precision);
}

Real::Real(const Decimal& x, mpfr_prec_t precision) {
    set(x.isNegative(), x.mantissa(), x.exponent() - (Decimal::kDigits - 1), precision);
}

Real::Real(const WideDecimal& x, mpfr_prec_t precision) {
    set(x.isNegative(), x.coefficient(), x.exponent(), precision);
}

Real::~Real() {
    mpfr_clear(v_);
}

void Real::set(bool negative, unsigned __int128 coefficient, int exponent, mpfr_prec_t precision) {
    // Trailing zeros move into the exponent, so that every integer has a
    // positive one and is made exactly.
    while (coefficient != 0 && coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    mpfr_prec_t bits = std::max(precision, mpfr_prec_t(128));  // the coefficient fits
    if (exponent > 0 && exponent <= kExactPowerLimit)
        bits = std::max(bits, 128 + bitsOfFivePower(exponent));
    mpfr_init2(v_, bits);
    mpfr_set_ui(v_, static_cast<unsigned long>(coefficient >> 64), MPFR_RNDN);
    mpfr_mul_2ui(v_, v_, 64, MPFR_RNDN);
    mpfr_add_ui(v_, v_, static_cast<unsigned long>(coefficient), MPFR_RNDN);
    if (exponent != 0) {
        const int k = std::abs(exponent);
        Real power(k <= kExactPowerLimit ? std::max(bitsOfFivePower(k), mpfr_prec_t(64))
                                         : bits + 64);
        const bool powerExact =
            mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(k), MPFR_RNDN) == 0;
        const int ternary =
            exponent > 0 ? mpfr_mul(v_, v_, power, MPFR_RNDN) : mpfr_div(v_, v_, power, MPFR_RNDN);
        exact_ = powerExact && ternary == 0;
    }
    if (negative) mpfr_neg(v_, v_, MPFR_RNDN);
}

Decimal toDecimal(mpfr_srcptr v) {
    if (mpfr_nan_p(v) || mpfr_zero_p(v)) return {};
    if (mpfr_inf_p(v)) return Decimal::overflow(mpfr_signbit(v) != 0);
    // The first eleven digits, cut: the eleventh decides the rounding half
    // away from zero, whatever follows it.
    char digits[16];
    mpfr_exp_t e = 0;
    mpfr_get_str(digits, &e, 10, 11, v, MPFR_RNDZ);
    const char* p = digits;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t n = 0;
    for (; *p; ++p)
        n = n * 10 + std::uint64_t(*p - '0');
    return Decimal::fromParts(negative, n, int(e) - 11);
}

Decimal evaluate(const Evaluation& f) {
    for (mpfr_prec_t p = kStartPrecision;; p *= 2) {
        Real value(p);
        const double slope = f(value, p);
        if (mpfr_nan_p(value) || mpfr_inf_p(value) || slope == kExact || p >= kMaxPrecision)
            return toDecimal(value);
        // Far beyond the registers' range the digits do not matter: such a
        // result is out of range, or zero.
        if (!mpfr_zero_p(value) && std::abs(mpfr_get_exp(value)) > 340) return toDecimal(value);
        if (!std::isfinite(slope)) continue;

        Real bound(64);
        mpfr_abs(bound, value, MPFR_RNDU);
        mpfr_mul_d(bound, bound, kUlps, MPFR_RNDU);
        mpfr_add_d(bound, bound, slope, MPFR_RNDU);
        mpfr_mul_2si(bound, bound, -p, MPFR_RNDU);
        Real low(p + 16);
        Real high(p + 16);
        mpfr_sub(low, value, bound, MPFR_RNDD);
        mpfr_add(high, value, bound, MPFR_RNDU);
        const Decimal result = toDecimal(low);
        if (result == toDecimal(high)) return result;
    }
}

Decimal oneOperand(const Decimal& x, Function f, Slope slope) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real operand(x, p);
        const int ternary = f(v, operand, MPFR_RNDN);
        if (operand.exact()) return ternary == 0 ? kExact : 0.0;
        return 2 * slope(x.toDouble(), mpfr_get_d(v, MPFR_RNDN));
    });
}

}  // namespace CorrectRounding
