#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/StackOps.h"
#include "functions/math/DecimalRound.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

#include <algorithm>
#include <cmath>

// The one-operand real functions: X is replaced by a value computed from it.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::Ending;
using MathFunction::run;

int recip(const Machine&, double x, double, double& v) {
    if (x == 0.0) return ErrorCode::DataError;
    v = 1.0 / x;
    return 0;
}

int absolute(const Machine&, double x, double, double& v) {
    v = std::fabs(x);
    return 0;
}

int changeSign(const Machine&, double x, double, double& v) {
    v = -x;
    return 0;
}

int squareRoot(const Machine&, double x, double, double& v) {
    if (x < 0.0) return ErrorCode::DataError;
    v = std::sqrt(x);
    return 0;
}

int square(const Machine&, double x, double, double& v) {
    v = x * x;
    return 0;
}

int sign(const Machine&, double x, double, double& v) {
    v = x < 0.0 ? -1.0 : x > 0.0 ? 1.0 : 0.0;
    return 0;
}

int integerPart(const Machine&, double x, double, double& v) {
    v = General::Int(x);
    return 0;
}

int fractionalPart(const Machine&, double x, double, double& v) {
    v = General::Frac(x);
    return 0;
}

// Beyond 69 the result leaves the range: infinity, which the range test turns
// into 7 or the flag-24 clamp. The product is formed in extended precision, so
// it is exact up to 20! and correctly rounded beyond.
int factorial(const Machine&, double x, double, double& v) {
    if (x > 69.0) {
        v = HUGE_VAL;
        return 0;
    }
    if (x < 0.0 || x - General::Int(x) != 0.0) return ErrorCode::DataError;
    long double p = 1.0L;
    for (int i = 2; i <= int(x); ++i)
        p *= i;
    v = double(p);
    return 0;
}

// X as the display shows it: FIX with n decimals within the ten display
// positions, SCI and ENG (and FIX beyond its range) with n + 1 significant
// digits, as many as the display has room for. Correctly rounded where the
// display text cuts its last digits.
double shownValue(const Machine& m, double x) {
    int n = 8 * m.flag(Flags::Digits8) + 4 * m.flag(Flags::Digits4) + 2 * m.flag(Flags::Digits2) +
            m.flag(Flags::Digits1);
    n = std::min(n, 9);
    const bool fix = m.flag(Flags::Fix) && !m.flag(Flags::Eng);
    const double a = std::fabs(x);
    // SCI and ENG show one integer digit and at most seven decimals (the
    // exponent takes three of the eleven positions).
    const int sciDigits = std::min(n + 1, 8);
    if (a < 1e-99) return 0.0;
    if (a > 9.9999999e99) return std::copysign((10.0 - std::pow(10.0, 1 - sciDigits)) * 1e99, x);
    if (fix && a <= 9999999999.0 && a >= std::pow(10.0, -n)) {
        int decimals = n;
        double r = DecimalRound::toPlace(x, -decimals);
        const int intDigits = std::max(1, DecimalRound::exponent(r) + 1);
        if (intDigits + decimals > 10) {
            decimals = std::max(0, 10 - intDigits);
            r = DecimalRound::toPlace(x, -decimals);
        }
        return r;
    }
    return DecimalRound::significant(x, sciDigits);
}

int roundShown(const Machine& m, double x, double, double& v) {
    v = shownValue(m, x);
    return 0;
}

const Descriptor kRecip{.mnemonic = "1/X", .speech = "Reciprocal", .compute = recip};
const Descriptor kAbs{.mnemonic = "ABS", .speech = "Absolute", .compute = absolute};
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
