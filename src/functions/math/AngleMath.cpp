#include "functions/math/AngleMath.h"

#include "core/Machine.h"
#include "functions/math/CorrectRounding.h"

#include <cmath>
#include <numbers>

namespace AngleMath {

namespace {

using CorrectRounding::evaluate;
using CorrectRounding::kExact;
using CorrectRounding::oneOperand;
using CorrectRounding::Real;

// Units in half a turn (DEG and GRAD).
unsigned long halfTurn(Unit unit) {
    return unit == Unit::Grads ? 200 : 180;
}

// An angle in DEG or GRAD in radians (times pi over half a turn).
void unitToRadians(mpfr_ptr radians, const Decimal& angle, Unit unit, mpfr_prec_t p) {
    const Real a(angle, p);
    mpfr_const_pi(radians, MPFR_RNDN);
    mpfr_mul(radians, radians, a, MPFR_RNDN);
    mpfr_div_ui(radians, radians, halfTurn(unit), MPFR_RNDN);
}

// The value in radians v turned into the unit (times half a turn over π),
// and the factor as a double for the slopes.
double radiansToUnit(mpfr_ptr v, Unit unit, mpfr_prec_t p) {
    if (unit == Unit::Radians) return 1.0;
    Real pi(p);
    mpfr_const_pi(pi, MPFR_RNDN);
    mpfr_mul_ui(v, v, halfTurn(unit), MPFR_RNDN);
    mpfr_div(v, v, pi, MPFR_RNDN);
    return double(halfTurn(unit)) / std::numbers::pi;
}

// ± the sine or the cosine of an angle of at most an eighth of a turn.
struct Circular {
    bool cosine = false;
    bool negative = false;
    Decimal angle;
};

// The sine (or cosine) of |x| in DEG or GRAD, as a Circular: x reduced to a
// quarter turn and a remainder t, the upper half of the quarter folded onto
// the lower one (sin t = cos(quarter - t)).
Circular circular(const Decimal& x, Unit unit, bool cosine) {
    const int quarter = int(halfTurn(unit) / 2);
    Decimal t = remainder(x.abs(), Decimal(4 * quarter));
    int turns = 0;
    while (t >= quarter) {
        t = t - quarter;
        ++turns;
    }
    // sin and cos of (turns quarters + t) in terms of sin t and cos t.
    struct Signed {
        bool cosine, negative;
    };
    static constexpr Signed kSine[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    static constexpr Signed kCosine[] = {
        {true, false}, {false, true}, {true, true}, {false, false}};
    const Signed by = cosine ? kCosine[turns] : kSine[turns];
    Circular c{by.cosine, by.negative, t};
    if (t + t > Decimal(quarter)) {
        c.angle = Decimal(quarter) - t;
        c.cosine = !c.cosine;
    }
    return c;
}

// ± factor × f(angle), f a circular function of an angle in DEG or GRAD of
// at most an eighth of a turn, where every error stays relative.
Decimal ofReducedAngle(const Decimal& angle, Unit unit, CorrectRounding::Function f, bool negative,
                       const Decimal& factor = 1) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        Real radians(p);
        unitToRadians(radians, angle, unit, p);
        f(v, radians, MPFR_RNDN);
        const Real k(factor, p);
        mpfr_mul(v, v, k, MPFR_RNDN);
        if (negative) mpfr_neg(v, v, MPFR_RNDN);
        return 0.0;
    });
}

// factor × the value of c.
Decimal valueOf(const Circular& c, Unit unit, const Decimal& factor = 1) {
    if (c.angle.isZero()) {  // sin 0 and cos 0
        if (!c.cosine) return {};
        return c.negative ? -factor : factor;
    }
    return ofReducedAngle(c.angle, unit, c.cosine ? mpfr_cos : mpfr_sin, c.negative, factor);
}

Circular sine(const Decimal& x, Unit unit) {
    Circular c = circular(x, unit, false);
    if (x.isNegative()) c.negative = !c.negative;
    return c;
}

// An inverse function, in the unit.
Decimal inverse(const Decimal& x, Unit unit, CorrectRounding::Function f,
                CorrectRounding::Slope slope) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real operand(x, p);
        const int ternary = f(v, operand, MPFR_RNDN);
        const double s = operand.exact() ? 0 : 2 * slope(x.toDouble(), mpfr_get_d(v, MPFR_RNDN));
        if (unit == Unit::Radians && operand.exact() && ternary == 0) return kExact;
        return s * radiansToUnit(v, unit, p);
    });
}

double asinSlope(double x, double) {
    return std::fabs(x) / std::sqrt(1 - x * x);
}

}  // namespace

Unit unitOf(const Machine& m) {
    if (m.flag(Flags::Rad)) return Unit::Radians;
    return m.flag(Flags::Grad) ? Unit::Grads : Unit::Degrees;
}

Decimal sin(const Decimal& x, Unit unit) {
    if (unit == Unit::Radians)
        return oneOperand(x, mpfr_sin, [](double a, double) { return std::fabs(a); });
    return valueOf(sine(x, unit), unit);
}

Decimal cos(const Decimal& x, Unit unit) {
    if (unit == Unit::Radians)
        return oneOperand(x, mpfr_cos, [](double a, double) { return std::fabs(a); });
    return valueOf(circular(x, unit, true), unit);
}

Decimal tan(const Decimal& x, Unit unit) {
    if (unit == Unit::Radians) {
        return oneOperand(x, mpfr_tan,
                          [](double a, double v) { return std::fabs(a) * (1 + v * v); });
    }
    const Circular s = sine(x, unit);
    const Circular c = circular(x, unit, true);
    if (s.angle.isZero()) {
        if (!s.cosine) return {};              // sin 0 / cos 0
        return Decimal::overflow(s.negative);  // cos 0 / sin 0, with the sine's sign
    }
    // (± sin a) / (± cos a) or (± cos a) / (± sin a).
    return ofReducedAngle(s.angle, unit, s.cosine ? mpfr_cot : mpfr_tan, s.negative != c.negative);
}

Decimal asin(const Decimal& x, Unit unit) {
    return inverse(x, unit, mpfr_asin, asinSlope);
}

Decimal acos(const Decimal& x, Unit unit) {
    return inverse(x, unit, mpfr_acos, asinSlope);
}

Decimal atan(const Decimal& x, Unit unit) {
    return inverse(x, unit, mpfr_atan, [](double a, double) { return std::fabs(a) / (1 + a * a); });
}

Decimal degreesToRadians(const Decimal& x) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        unitToRadians(v, x, Unit::Degrees, p);
        return 0.0;
    });
}

Decimal radiansToDegrees(const Decimal& x) {
    return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real radians(x, p);
        mpfr_set(v, radians, MPFR_RNDN);
        radiansToUnit(v, Unit::Degrees, p);
        return 0.0;
    });
}

Point polarToRectangular(const Decimal& radius, const Decimal& angle, Unit unit) {
    if (unit != Unit::Radians)
        return {valueOf(circular(angle, unit, true), unit, radius),
                valueOf(sine(angle, unit), unit, radius)};
    auto part = [&](CorrectRounding::Function f) {
        return evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
            const Real r(radius, p);
            const Real a(angle, p);
            f(v, a, MPFR_RNDN);
            mpfr_mul(v, v, r, MPFR_RNDN);
            // |d(r sin a)| <= |r da|.
            return a.exact() ? 0.0 : 2 * std::fabs(radius.toDouble() * angle.toDouble());
        });
    };
    return {part(mpfr_cos), part(mpfr_sin)};
}

Point rectangularToPolar(const Decimal& x, const Decimal& y, Unit unit) {
    if (x.isZero() && y.isZero()) return {};
    const Decimal radius = evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real a(x, p);
        const Real b(y, p);
        const int ternary = mpfr_hypot(v, a, b, MPFR_RNDN);
        return a.exact() && b.exact() && ternary == 0 ? kExact : 0.0;
    });
    const Decimal angle = evaluate([&](mpfr_ptr v, mpfr_prec_t p) {
        const Real a(x, p);
        const Real b(y, p);
        mpfr_atan2(v, b, a, MPFR_RNDN);
        // The angle moves by at most the operands' relative error.
        const double slope = a.exact() && b.exact() ? 0.0 : 2.0;
        return slope * radiansToUnit(v, unit, p);
    });
    return {radius, angle};
}

}  // namespace AngleMath
