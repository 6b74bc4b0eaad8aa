/*
 * Times Decimal's operations one by one, on operands built before each loop so that only the
 * operation counts; DoNotOptimize keeps the compiler from dropping the unused results.
 */
#include "core/Decimal.h"

#include <benchmark/benchmark.h>

// The exact arithmetic of the registers' numbers, without the function frame
// around it: reading a payload, the four operations, the register form.
namespace {

// Ten digits each, with opposite signs: the sum is really a subtraction, -2.333333331, the exact
// product needs 19 digits, and the quotient never ends in decimal.
const Decimal kA = Decimal::read(u"+1.000000001E+00");
const Decimal kB = Decimal::read(u"-3.333333332E+00");

void BM_DecimalRead(benchmark::State& state) {
    const QString payload = QStringLiteral("+1.234567891E+05");
    for (auto _ : state)
        benchmark::DoNotOptimize(Decimal::read(payload));
}
BENCHMARK(BM_DecimalRead);

void BM_DecimalRegisterForm(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kB.registerForm());
}
BENCHMARK(BM_DecimalRegisterForm);

void BM_DecimalAdd(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kA + kB);
}
BENCHMARK(BM_DecimalAdd);

void BM_DecimalSubtract(benchmark::State& state) {
    // Converted outside the loop; the leading digits cancel, leaving 0.000000001.
    const Decimal one = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(kA - one);
}
BENCHMARK(BM_DecimalSubtract);

void BM_DecimalMultiply(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kA * kB);
}
BENCHMARK(BM_DecimalMultiply);

void BM_DecimalDivide(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kA / kB);
}
BENCHMARK(BM_DecimalDivide);

}  // namespace
