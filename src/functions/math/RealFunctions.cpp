/*
 * Computes the one-operand functions of X that need no angle mode, from 1/X to FACT. Each has a
 * small computation that only fills v or reports a domain error, and a constant Descriptor that
 * pairs it with its names and its departures from the common frame. The public functions hand that
 * Descriptor to run(), which does the work on stack, display and tape. The computations therefore
 * never touch the machine's state.
 */
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "functions/math/Elementary.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

// The one-operand real functions: X is replaced by a value computed from it.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::Ending;
using MathFunction::run;

int recip(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // Tested before the division, so a zero X ends as a data error with v unset and X left as it
    // was.
    if (x.isZero()) return ErrorCode::DataError;
    v = Decimal(1) / x;
    return 0;
}

int absolute(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = x.abs();
    return 0;
}

int changeSign(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = -x;
    return 0;
}

int squareRoot(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // Zero passes and gives 0; only a negative X is a domain error.
    if (x < 0) return ErrorCode::DataError;
    v = Elementary::sqrt(x);
    return 0;
}

int square(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // No size check here: a square too large is left to the range test in run().
    v = x * x;
    return 0;
}

int sign(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // -3.5 gives -1, 8 gives 1 and 0 gives 0, so a text X, which reads as 0, also becomes 0.
    v = x < 0 ? -1 : x > 0 ? 1 : 0;
    return 0;
}

int integerPart(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // Truncation goes toward zero: -2.7 gives -2, not -3.
    v = x.trunc();
    return 0;
}

int fractionalPart(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = x.frac();
    return 0;
}

// Beyond 69 the result leaves the range: an overflow, which the range test
// turns into 7 or the flag-24 clamp.
int factorial(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // This test comes before the integer test, so 69.5 counts as an overflow, while 3.5 and -1 are
    // domain errors. It also bounds the conversion to int below to 0..69.
    if (x > 69) {
        v = Decimal::overflow(false);
        return 0;
    }
    if (x < 0 || !x.isInteger()) return ErrorCode::DataError;
    v = Elementary::factorial(int(x.toInt64()));
    return 0;
}

// X as the display shows it: the same digits, rounded in the same place.
int roundShown(const Machine& m, const Decimal& x, const Decimal&, Decimal& v) {
    // The one computation here that needs the machine, since the shown digits depend on its
    // display settings.
    v = General::ShownValue(m, x);
    return 0;
}

const Descriptor kRecip{.mnemonic = "1/X", .speech = "Reciprocal", .compute = recip};
const Descriptor kAbs{.mnemonic = "ABS", .speech = "Absolute", .compute = absolute};
// CHS keeps LAST X and refreshes the display register with X even when it is only recorded as a
// program line.
const Descriptor kChs{.mnemonic = "CHS",
                      .speech = "Change Sign",
                      .compute = changeSign,
                      .lastX = false,
                      .ending = Ending::ShowXAlways};
const Descriptor kSqrt{.mnemonic = "SQRT", .speech = "Square Root", .compute = squareRoot};
const Descriptor kSquare{.mnemonic = "X^2", .speech = "Square", .compute = square};
const Descriptor kSign{
    .mnemonic = "SIGN", .speech = "Unary of X", .compute = sign, .textIsZero = true};
const Descriptor kInt{
    .mnemonic = "INT", .speech = "Integer Part", .compute = integerPart, .tapeDisplayForm = true};
const Descriptor kFrc{.mnemonic = "FRC", .speech = "Fractional part", .compute = fractionalPart};
const Descriptor kRnd{
    .mnemonic = "RND", .speech = "Round", .compute = roundShown, .tapeDisplayForm = true};
// After a domain error X is unchanged, so for 3.5 the tape line carries the operand itself before
// the error is returned.
const Descriptor kFact{
    .mnemonic = "FACT", .speech = "Factorial", .compute = factorial, .tapeOnDomainError = true};

}  // namespace

int RECIP(Machine& m, bool execute) {
    return run(m, execute, kRecip);
}
int ABSOLUTE(Machine& m, bool execute) {
    return run(m, execute, kAbs);
}
int CHS(Machine& m, bool execute) {
    return run(m, execute, kChs);
}
int SQROOT(Machine& m, bool execute) {
    return run(m, execute, kSqrt);
}
int XSQU(Machine& m, bool execute) {
    return run(m, execute, kSquare);
}
int NSIGN(Machine& m, bool execute) {
    return run(m, execute, kSign);
}
int INTE(Machine& m, bool execute) {
    return run(m, execute, kInt);
}
int FRC(Machine& m, bool execute) {
    return run(m, execute, kFrc);
}
int NROUND(Machine& m, bool execute) {
    return run(m, execute, kRnd);
}
int FACT(Machine& m, bool execute) {
    return run(m, execute, kFact);
}

}  // namespace BuildFns
