#include "core/StackOps.h"

#include "core/ErrorCode.h"
#include "core/FormatMask.h"
#include "core/Machine.h"

#include <charconv>
#include <cmath>
#include <string>

namespace General {

void StackLift(Machine& m) {
    auto& s = m.calc.Stack;
    for (size_t i = s.size() - 1; i >= 2; --i)
        s[i] = s[i - 1];
    m.calc.bLift = false;
}

void StackDrop(Machine& m) {
    auto& s = m.calc.Stack;
    for (size_t i = 2; i < s.size(); ++i)
        s[i - 1] = s[i];
}

// Rounding to 11 significant digits first makes a product such as 0.29 * 100
// (28.999999999999996 in binary) count as the integer it stands for, while a
// value held in a ten-digit register is never moved by it.
double Int(double x) {
    if (!std::isfinite(x)) return x;
    static const FormatMask mask("+#.##########E+000");
    std::string text;
    text.reserve(24);
    mask.append(x, text);
    double rounded = 0.0;
    const char* first = text.data();
    if (*first == '+') ++first;
    std::from_chars(first, text.data() + text.size(), rounded);
    return std::trunc(rounded);
}

// Just below an integer this is a tiny residue of the opposite sign, which
// vanishes when the result is stored as a ten-digit cell.
double Frac(double x) {
    if (std::isinf(x)) return 0.0;
    return x - Int(x);
}

int OverUnderFlow(double v) {
    if (std::isnan(v)) return 0;
    const double a = std::fabs(v);
    if (a > kLargestMagnitude) return ErrorCode::OutOfRange;
    if (a < kSmallestMagnitude) return kUnderflow;
    return 0;
}

int RangeTest(const Machine& m, double& x) {
    switch (OverUnderFlow(x)) {
        case ErrorCode::OutOfRange:
            if (!m.flag(Flags::RangeIgnore)) return ErrorCode::OutOfRange;
            x = std::copysign(kLargestMagnitude, x);
            return 0;
        case kUnderflow:
            x = 0.0;
            return 0;
        default:
            return 0;
    }
}

// Both conversions keep every part in doubles: the whole hours, minutes and
// their sums are integers far below 2^53 wherever a 32-bit count would have
// held them, so the results are the same there, and larger values no longer
// overflow.
double HMStoHR(double v) {
    const double a = Int(v) * 3600;
    // The minutes are read at the scale of v: Frac(v) carries the binary error
    // of v's whole hours, which with many hour digits exceeds Int's rounding
    // (123456.01 would read as 0 minutes 100 seconds).
    const double t = v * 100;
    const double b = (Int(t) - Int(v) * 100) * 60;
    const double s = Frac(t) * 100;
    return (a + b + s) / 3600;
}

double HRtoHMS(double v) {
    const double h = Int(v);
    const double t = Frac(v) * 60;
    const double mins = Int(t);
    const double s = Frac(t) * 60;
    return h + mins / 100 + s / 10000;
}

}  // namespace General
