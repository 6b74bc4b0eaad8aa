/*
 * Computes SIN, COS, TAN and their inverses through AngleMath, in the angle unit of the machine.
 * As with the other one-operand functions, a computation fills v, a Descriptor names it, and the
 * public function passes that to run(). The unit is asked for at each computation and not kept, so
 * a change of angle mode counts from the next execution on.
 */
#include "core/ErrorCode.h"
#include "functions/math/AngleMath.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

// The circular functions of X and their inverses, in the current angle mode.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::run;

int sine(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    v = AngleMath::sin(x, AngleMath::unitOf(m));
    return 0;
}

int cosine(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    v = AngleMath::cos(x, AngleMath::unitOf(m));
    return 0;
}

// At an odd multiple of a quarter turn the tangent is infinite, with the sign
// of the sine: out of range, or clamped under flag 24.
int tangent(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    // The return is 0 even for an infinite tangent: an error code here would make run() skip the
    // range test, and with it the clamp.
    v = AngleMath::tan(x, AngleMath::unitOf(m));
    return 0;
}

int arcSine(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    // The ends of the range are allowed: 1 and -1 pass, 1.01 is a domain error and leaves X in
    // place.
    if (x.abs() > 1) return ErrorCode::DataError;
    v = AngleMath::asin(x, AngleMath::unitOf(m));
    return 0;
}

int arcCosine(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    if (x.abs() > 1) return ErrorCode::DataError;
    v = AngleMath::acos(x, AngleMath::unitOf(m));
    return 0;
}

int arcTangent(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    // Every real X has an arc tangent, so no domain test is needed.
    v = AngleMath::atan(x, AngleMath::unitOf(m));
    return 0;
}

// All six keep the Descriptor defaults: one operand, LAST X saved, clamping under flag 24, and no
// tape line after a domain error.
const Descriptor kSin{.mnemonic = "SIN", .speech = "Sine", .compute = sine};
const Descriptor kCos{.mnemonic = "COS", .speech = "Cosine", .compute = cosine};
const Descriptor kTan{.mnemonic = "TAN", .speech = "Tangent", .compute = tangent};
const Descriptor kAsin{.mnemonic = "ASIN", .speech = "inverse sine", .compute = arcSine};
const Descriptor kAcos{.mnemonic = "ACOS", .speech = "inverse cosine", .compute = arcCosine};
const Descriptor kAtan{.mnemonic = "ATAN", .speech = "inverse tangent", .compute = arcTangent};

}  // namespace

int SINE(Machine& m, bool execute) {
    return run(m, execute, kSin);
}
int COSINE(Machine& m, bool execute) {
    return run(m, execute, kCos);
}
int TANGENT(Machine& m, bool execute) {
    return run(m, execute, kTan);
}
int ARCSIN(Machine& m, bool execute) {
    return run(m, execute, kAsin);
}
int ARCCOS(Machine& m, bool execute) {
    return run(m, execute, kAcos);
}
int ARCTAN(Machine& m, bool execute) {
    return run(m, execute, kAtan);
}

}  // namespace BuildFns
