/*
 * Computes the sum, difference, product, quotient, power, remainder and two percentage functions
 * of X and Y. Each built-in hands the machine, the phase flag and its constant descriptor to
 * MathFunction::run. The descriptor names the compute function, which works on the operands alone,
 * writes v and returns 0 or an error code. Domain tests come before v is assigned, so a nonzero
 * return leaves v untouched.
 */
#include "core/ErrorCode.h"
#include "core/WideDecimal.h"
#include "functions/math/Elementary.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

// The two-operand arithmetic: x is X, y is Y; the result replaces both. The
// results are exact on the ten-digit operands, rounded once.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::run;

int add(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    v = x + y;
    return 0;
}

int diff(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    // The order matters: Y is the minuend, so y = 5 and x = 3 give 2.
    v = y - x;
    return 0;
}

int mult(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    v = x * y;
    return 0;
}

int div(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    // Tested before y is looked at, so 0 / 0 is a DataError too.
    if (x.isZero()) return ErrorCode::DataError;
    v = y / x;
    return 0;
}

int power(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    // Elementary::pow leaves the domain to its callers. A negative base has no real value here for
    // a fractional exponent: y = -8 with x = 0.5 stops, with x = 3 it gives -512.
    if (y < 0 && !x.isInteger()) return ErrorCode::DataError;
    // Zero to a negative power would divide by zero; 0^0 passes and gives 1.
    if (y.isZero() && x < 0) return ErrorCode::DataError;
    v = Elementary::pow(y, x);
    return 0;
}

// The remainder of the truncating division of the integer parts, so it has
// the sign of Y. A divisor whose integer part is 0 leaves Y's integer part;
// X = 0 leaves Y as it is. Exact at every magnitude.
int modulo(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    if (x.isZero()) {
        v = y;
        return 0;
    }
    const Decimal a = y.trunc();
    const Decimal b = x.trunc();
    // Both operands are cut before the division: y = -7.5 and x = 2.9 become -7 and 2, and v is
    // -1.
    v = b.isZero() ? a : remainder(a, b);
    return 0;
}

int percent(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    // The product of two ten-digit numbers can need twenty digits, so it is formed wide and
    // rounded only at the end; x = 15 and y = 200 give 30.
    v = (WideDecimal(x) * y / 100).rounded();
    return 0;
}

int percentChange(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    if (y.isZero()) return ErrorCode::DataError;
    // Y is the base of the change: y = 80 and x = 100 give 20 * 100 / 80 = 25.
    v = ((WideDecimal(x) - y) * 100 / y).rounded();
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
// Unlike the descriptors above, this one and kPercentChange leave drop at its default.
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
