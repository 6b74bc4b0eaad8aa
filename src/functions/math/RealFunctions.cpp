#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/StackOps.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

// The one-operand real functions: X is replaced by a value computed from it.
namespace BuildFns {

namespace {

using MathFunction::Ending;
using MathFunction::run;
using MathFunction::Spec;

int recip(const Machine&, double x, double, double& v) {
    if (x == 0.0) return 2;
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
    if (x < 0.0) return 2;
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
    if (x < 0.0 || x - General::Int(x) != 0.0) return 2;
    long double p = 1.0L;
    for (int i = 2; i <= int(x); ++i)
        p *= i;
    v = double(p);
    return 0;
}

// Rounding of decimal digits, half away from zero, on the ten significant
// digits a register holds, so that 2.675 in FIX 2 gives 2.68 as written.
struct Decimal {
    std::string digits;  // ten significant digits, the first nonzero
    int exponent = 0;    // of the first digit
};

Decimal decimalOf(double magnitude) {
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 9);
    const std::string s(buf, r.ptr);  // d.ddddddddde+XX
    Decimal d;
    d.digits = s.substr(0, 1) + s.substr(2, 9);
    d.exponent = std::stoi(s.substr(s.find('e') + 1));
    return d;
}

// d rounded to keep the given number of significant digits (0 or fewer: to
// the place value just above the first digit).
double roundedTo(Decimal d, int keep) {
    if (keep >= int(d.digits.size())) keep = int(d.digits.size());
    if (keep <= 0) {
        const bool up = keep == 0 && d.digits[0] >= '5';
        return up ? std::pow(10.0, d.exponent + 1) : 0.0;
    }
    std::string kept = d.digits.substr(0, size_t(keep));
    if (keep < int(d.digits.size()) && d.digits[size_t(keep)] >= '5') {
        int i = keep - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        if (i >= 0) {
            ++kept[size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++d.exponent;
        }
    }
    const std::string text = kept + "E" + std::to_string(d.exponent - keep + 1);
    return NumberText::read(QString::fromLatin1(text.c_str()));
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
    const double s = x < 0.0 ? -1.0 : 1.0;
    // SCI and ENG show one integer digit and at most seven decimals (the
    // exponent takes three of the eleven positions).
    const int sciDigits = std::min(n + 1, 8);
    if (a < 1e-99) return 0.0;
    if (a > 9.9999999e99) return s * (10.0 - std::pow(10.0, 1 - sciDigits)) * 1e99;
    const Decimal d = decimalOf(a);
    if (fix && a <= 9999999999.0 && a >= std::pow(10.0, -n)) {
        int decimals = n;
        double r = roundedTo(d, d.exponent + decimals + 1);
        const int intDigits = r < 10.0 ? 1 : int(std::floor(std::log10(r))) + 1;
        if (intDigits + decimals > 10) {
            decimals = std::max(0, 10 - intDigits);
            r = roundedTo(d, d.exponent + decimals + 1);
        }
        return s * r;
    }
    return s * roundedTo(d, sciDigits);
}

int roundShown(const Machine& m, double x, double, double& v) {
    v = shownValue(m, x);
    return 0;
}

const Spec kRecip{.mnemonic = "1/X", .speech = "Reciprocal", .compute = recip};
const Spec kAbs{.mnemonic = "ABS", .speech = "Absolute", .compute = absolute};
const Spec kChs{.mnemonic = "CHS",
                .speech = "Change Sign",
                .compute = changeSign,
                .lastX = false,
                .ending = Ending::ShowXAlways};
const Spec kSqrt{.mnemonic = "SQRT", .speech = "Square Root", .compute = squareRoot};
const Spec kSquare{.mnemonic = "X^2", .speech = "Square", .compute = square};
const Spec kSign{.mnemonic = "SIGN", .speech = "Unary of X", .compute = sign, .textIsZero = true};
const Spec kInt{
    .mnemonic = "INT", .speech = "Integer Part", .compute = integerPart, .tapeDisplayForm = true};
const Spec kFrc{.mnemonic = "FRC", .speech = "Fractional part", .compute = fractionalPart};
const Spec kRnd{
    .mnemonic = "RND", .speech = "Round", .compute = roundShown, .tapeDisplayForm = true};
const Spec kFact{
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
