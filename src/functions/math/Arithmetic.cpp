#include "core/ErrorCode.h"
#include "core/StackOps.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

#include <cmath>

// The two-operand arithmetic: x is X, y is Y; the result replaces both.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::run;

int add(const Machine&, double x, double y, double& v) {
    v = x + y;
    return 0;
}

int diff(const Machine&, double x, double y, double& v) {
    v = y - x;
    return 0;
}

int mult(const Machine&, double x, double y, double& v) {
    v = x * y;
    return 0;
}

int div(const Machine&, double x, double y, double& v) {
    if (x == 0.0) return ErrorCode::DataError;
    v = y / x;
    return 0;
}

int power(const Machine&, double x, double y, double& v) {
    if (y < 0.0 && x - General::Int(x) != 0.0) return ErrorCode::DataError;
    if (y == 0.0 && x < 0.0) return ErrorCode::DataError;
    v = std::pow(y, x);
    return 0;
}

// The remainder of the truncating division of the integer parts, so it has
// the sign of Y. A divisor whose integer part is 0 leaves Y's integer part;
// X = 0 leaves Y as it is. Computed in floating point, which is exact here and
// has no overflow at any magnitude.
int modulo(const Machine&, double x, double y, double& v) {
    if (x == 0.0) {
        v = y;
        return 0;
    }
    const double a = std::trunc(y);
    const double b = std::trunc(x);
    v = b == 0.0 ? a : std::fmod(a, b);
    if (v == 0.0) v = 0.0;  // no negative zero
    return 0;
}

int percent(const Machine&, double x, double y, double& v) {
    v = (x * y) / 100.0;
    return 0;
}

int percentChange(const Machine&, double x, double y, double& v) {
    if (y == 0.0) return ErrorCode::DataError;
    v = ((x - y) * 100.0) / y;
    return 0;
}

const Descriptor kAdd{
    .mnemonic = "+", .speech = "plus", .compute = add, .operands = 2, .drop = true};
const Descriptor kDiff{
    .mnemonic = "-", .speech = "minus", .compute = diff, .operands = 2, .drop = true};
const Descriptor kMult{
    .mnemonic = "*", .speech = "multiply", .compute = mult, .operands = 2, .drop = true};
const Descriptor kDiv{
    .mnemonic = "/", .speech = "Divide", .compute = div, .operands = 2, .drop = true};
const Descriptor kPower{
    .mnemonic = "Y^X", .speech = "Y raise to X", .compute = power, .operands = 2, .drop = true};
const Descriptor kMod{.mnemonic = "MOD",
                      .speech = "Modulo",
                      .compute = modulo,
                      .operands = 2,
                      .drop = true,
                      .clamp = false};
const Descriptor kPercent{.mnemonic = "%", .speech = "Percent", .compute = percent, .operands = 2};
const Descriptor kPercentChange{.mnemonic = "%CH",
                                .speech = "Percent Change",
                                .compute = percentChange,
                                .operands = 2,
                                .tapeSuffix = "%"};

}  // namespace

int ADD(Machine& m, bool execute) {
    return run(m, execute, kAdd);
}
int DIFF(Machine& m, bool execute) {
    return run(m, execute, kDiff);
}
int MULT(Machine& m, bool execute) {
    return run(m, execute, kMult);
}
int DIV(Machine& m, bool execute) {
    return run(m, execute, kDiv);
}
int YPX(Machine& m, bool execute) {
    return run(m, execute, kPower);
}
int MODD(Machine& m, bool execute) {
    return run(m, execute, kMod);
}
int PERCENT(Machine& m, bool execute) {
    return run(m, execute, kPercent);
}
int PERCH(Machine& m, bool execute) {
    return run(m, execute, kPercentChange);
}

}  // namespace BuildFns
