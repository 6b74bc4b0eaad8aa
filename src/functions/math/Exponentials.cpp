/*
 * Computes the exponentials and logarithms of X. Each built-in passes its descriptor to
 * MathFunction::run, and the compute function named there calls Elementary for the rounded value.
 * Elementary does not test domains, so the logarithms reject bad operands before calling it. The
 * exponentials take every x and return 0 even when v comes back as an overflow.
 */
#include "core/ErrorCode.h"
#include "functions/math/Elementary.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

// Exponentials and logarithms of X, correctly rounded. E^X-1 and LN1+X keep
// their accuracy near 0, where forming e^x or 1 + x first would lose the
// small result's digits.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::Ending;
using MathFunction::run;

int exponential(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = Elementary::exp(x);
    return 0;
}

int exponentialMinus1(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // For x = 1E-12, e^x held to ten digits would be 1 and the difference 0; this gives 1E-12.
    v = Elementary::expm1(x);
    return 0;
}

int tenPower(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = Elementary::exp10(x);
    return 0;
}

int naturalLog(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // Zero is refused along with the negatives, because the logarithm has no finite value there.
    if (x <= 0) return ErrorCode::DataError;
    v = Elementary::log(x);
    return 0;
}

int naturalLog1p(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    // The limit is -1, not 0, since the logarithm is taken of 1 + x: x = -0.5 is valid and gives
    // -0.6931471806.
    if (x <= -1) return ErrorCode::DataError;
    v = Elementary::log1p(x);
    return 0;
}

int commonLog(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    if (x <= 0) return ErrorCode::DataError;
    // Powers of ten come out whole: x = 1000 gives 3.
    v = Elementary::log10(x);
    return 0;
}

// This descriptor and kExpm1 set resetAtEnd and Ending::ShowX, while kTenPower keeps the defaults
// for both, so the three exponentials are not interchangeable in their settings.
const Descriptor kExp{.mnemonic = "E^X",
                      .speech = "Exponential",
                      .compute = exponential,
                      .resetAtEnd = true,
                      .ending = Ending::ShowX};
const Descriptor kExpm1{.mnemonic = "E^X-1",
                        .speech = "Exponential minus 1",
                        .compute = exponentialMinus1,
                        .resetAtEnd = true,
                        .ending = Ending::ShowX};
const Descriptor kTenPower{.mnemonic = "10^X", .speech = "10 raise to X", .compute = tenPower};
const Descriptor kLn{.mnemonic = "LN", .speech = "Natural Logarithm", .compute = naturalLog};
// The one descriptor here that sets tapeOnDomainError; its domain error is an x of -1 or less.
const Descriptor kLn1p{.mnemonic = "LN1+X",
                       .speech = "Natural Logarithm of 1 plus X",
                       .compute = naturalLog1p,
                       .tapeOnDomainError = true,
                       .ending = Ending::ShowX};
const Descriptor kLog{.mnemonic = "LOG", .speech = "Logarithm", .compute = commonLog};

}  // namespace

int EPX(Machine& m, bool execute) {
    return run(m, execute, kExp);
}
int EPX1(Machine& m, bool execute) {
    return run(m, execute, kExpm1);
}
// Despite the LOG in its name this is 10^X, the inverse of DLOG.
int ADLOG(Machine& m, bool execute) {
    return run(m, execute, kTenPower);
}
int NLOG(Machine& m, bool execute) {
    return run(m, execute, kLn);
}
int NLOG1(Machine& m, bool execute) {
    return run(m, execute, kLn1p);
}
int DLOG(Machine& m, bool execute) {
    return run(m, execute, kLog);
}

}  // namespace BuildFns
