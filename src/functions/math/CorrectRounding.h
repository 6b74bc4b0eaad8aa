#pragma once

#include "core/Decimal.h"
#include "core/WideDecimal.h"

#include <mpfr.h>

#include <functional>

// Correctly rounded results of the elementary functions of decimal operands.
// A function is evaluated with MPFR at a working precision of 128 bits or
// more, from operands converted exactly where their digits allow (every
// integer, 1E99 included) and otherwise rounded to that precision. Beside
// its value each evaluation states how far that value can be from the exact
// result. When every number within that distance rounds to the same ten
// digits, those digits are the result; otherwise the evaluation runs again at
// twice the precision.
namespace CorrectRounding {

// An MPFR number that clears itself.
class Real {
  public:
    explicit Real(mpfr_prec_t precision);
    // x rounded to `precision` bits, or exactly where that takes more bits
    // (an integer up to 1E400 gets as many as it needs).
    Real(const Decimal& x, mpfr_prec_t precision);
    Real(const WideDecimal& x, mpfr_prec_t precision);
    ~Real();
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;

    operator mpfr_ptr() { return v_; }
    operator mpfr_srcptr() const { return v_; }
    // Whether the value is exactly the decimal it was made from.
    bool exact() const { return exact_; }

  private:
    void set(bool negative, unsigned __int128 coefficient, int exponent, mpfr_prec_t precision);

    mpfr_t v_;
    bool exact_ = true;
};

// What an evaluation states beside its value, at working precision p:
// |value - exact result| <= (kUlps × |value| + slope) × 2^-p. The kUlps
// cover the rounding of the operands (relative, for functions whose relative
// error does not grow) and of each MPFR step; the slope is the absolute error
// that operands rounded to p bits add beyond that (the derivative times the
// operand, doubled for safety), or kExact when the value is the exact result.
inline constexpr double kUlps = 32;
inline constexpr double kExact = -1;
using Evaluation = std::function<double(mpfr_ptr value, mpfr_prec_t precision)>;

// The exact result of f rounded once to ten digits, half away from zero. An
// infinite value is an overflow with its sign.
Decimal evaluate(const Evaluation& f);

// v rounded to ten digits, half away from zero.
Decimal toDecimal(mpfr_srcptr v);

// An MPFR function of one operand, as mpfr_exp.
using Function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
// Its slope at x with the value v: the absolute change of the value per unit
// of relative change of x (|x f'(x)|).
using Slope = double (*)(double x, double v);
// f(x) rounded once: an exact operand adds nothing to the error, and an
// exact value of f is the result itself.
Decimal oneOperand(const Decimal& x, Function f, Slope slope);

}  // namespace CorrectRounding
