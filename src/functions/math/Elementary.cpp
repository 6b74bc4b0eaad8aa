/*
 * Evaluates roots, powers, exponentials, logarithms and factorials through MPFR and rounds each to
 * ten digits. Functions of one operand give oneOperand an MPFR routine and a slope, which bounds
 * the error an inexact operand adds. Those of two operands pass evaluate a lambda that must build
 * its operands anew at each precision p, as it can be called again with p doubled.
 */
#include "functions/math/Elementary.h"

#include "functions/math/CorrectRounding.h"

#include <cmath>
#include <numbers>

namespace Elementary {

using CorrectRounding::evaluate;
using CorrectRounding::kExact;
using CorrectRounding::oneOperand;
using CorrectRounding::Real;

Decimal sqrt(const Decimal& x) {
    // Half the operand's relative error: within the ulps.
    return oneOperand(x, mpfr_sqrt, [](double, double) { return 0.0; });
}

Decimal exp(const Decimal& x) {
    return oneOperand(x, mpfr_exp, [](double a, double v) { return std::fabs(a * v); });
}

Decimal expm1(const Decimal& x) {
    // The derivative e^x equals v + 1, which |v| + 1 never understates, even where v is negative.
    return oneOperand(x, mpfr_expm1,
                      [](double a, double v) { return std::fabs(a) * (std::fabs(v) + 1); });
}

Decimal exp10(const Decimal& x) {
    return oneOperand(x, mpfr_exp10,
                      [](double a, double v) { return std::fabs(a * v) * std::numbers::ln10; });
}

Decimal log(const Decimal& x) {
    // x times the derivative 1/x is 1, whatever x is.
    return oneOperand(x, mpfr_log, [](double, double) { return 1.0; });
}

Decimal log1p(const Decimal& x) {
    // The slope grows as x nears -1: at x = -0.99 it is 99.
    return oneOperand(x, mpfr_log1p, [](double a, double) { return std::fabs(a / (1 + a)); });
}

Decimal log10(const Decimal& x) {
    return oneOperand(x, mpfr_log10, [](double, double) { return 1 / std::numbers::ln10; });
}

Decimal pow(const Decimal& y, const Decimal& x) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real base(y, p);
        const Real power(x, p);
        const int ternary = mpfr_pow(v, base, power, MPFR_RNDN);
        // Two exact operands and a zero ternary make v the result itself, as for 2^10 = 1024, and
        // no further pass is needed.
        if (base.exact() && power.exact()) return ternary == 0 ? kExact : 0.0;
        // d(y^x) = y^x (x dy / y + ln y dx).
        const double a = x.toDouble();
        const double b = y.toDouble();
        // Only a rounded operand adds error: for 1.1^2 the base counts |x| = 2 and the exact power
        // nothing.
        const double relative = (base.exact() ? 0 : std::fabs(a)) +
                                (power.exact() ? 0 : std::fabs(a * std::log(std::fabs(b))));
        return 2 * relative * std::fabs(mpfr_get_d(v, MPFR_RNDN));
    });
}

Decimal factorial(int n) {
    // 69! has 327 bits: exact at 400.
    Real v(400);
    mpfr_fac_ui(v, static_cast<unsigned long>(n), MPFR_RNDN);
    return CorrectRounding::toDecimal(v);
}

Decimal sqrtOfQuotient(const WideDecimal& num, const WideDecimal& den) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real a(num, p);
        const Real b(den, p);
        mpfr_div(v, a, b, MPFR_RNDN);
        mpfr_sqrt(v, v, MPFR_RNDN);
        // Division passes on the operands' relative errors and the root halves them, so kUlps
        // covers everything and no slope is needed.
        return 0.0;
    });
}

}  // namespace Elementary
