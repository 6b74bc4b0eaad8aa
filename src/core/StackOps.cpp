#include "core/StackOps.h"

#include "core/Machine.h"

#include <cmath>

// Placeholder until the stack helpers are built.
namespace General {

void StackLift(Machine& m) {
    auto& s = m.calc.Stack;
    for (int i = 4; i >= 2; --i)
        s[size_t(i)] = s[size_t(i - 1)];
    m.calc.bLift = false;
}

void StackDrop(Machine& m) {
    auto& s = m.calc.Stack;
    for (int i = 2; i <= 4; ++i)
        s[size_t(i - 1)] = s[size_t(i)];
}

double Int(double x) {
    return std::trunc(x);
}

double Frac(double x) {
    return x - Int(x);
}

int OverUnderFlow(double v) {
    if (std::isnan(v)) return 0;
    if (std::fabs(v) > 9.999999999e99) return 7;
    if (std::fabs(v) < 1e-99) return -1;
    return 0;
}

double HMStoHR(double v) {
    return v;
}

double HRtoHMS(double v) {
    return v;
}

}  // namespace General
