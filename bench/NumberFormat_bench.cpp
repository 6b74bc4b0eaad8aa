#include "core/ColdStart.h"
#include "core/Decimal.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

// The display formats every X shown, the register form every stored result.
// Both are measured over the same values as a plain snprintf("%.9E"), the
// baseline they should stay within five times of.
namespace {

constexpr std::array<double, 8> kValues = {1234.56789, -0.000012345678, 2.0 / 3,    9999999999.0,
                                           1e150,      -432.1,          123456789., 0.0};

void BM_Snprintf(benchmark::State& state) {
    char buf[40];
    size_t i = 0;
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.9E", kValues[i++ % kValues.size()]);
        benchmark::DoNotOptimize(buf);
    }
}

void BM_FNum(benchmark::State& state) {
    // The registers' ten-digit values of the same numbers, as the display
    // reads them from X.
    std::array<Decimal, kValues.size()> values;
    for (size_t k = 0; k < kValues.size(); ++k)
        values[k] = Decimal::read(NumberText::registerForm(kValues[k]));
    Machine m;
    General::Initialize(m);
    const int format = int(state.range(0));
    const int digits = int(state.range(1));
    m.setFlag(Flags::Fix, format == 0);
    m.setFlag(Flags::Eng, format == 2);
    m.setFlag(Flags::Digits8, digits & 8);
    m.setFlag(Flags::Digits4, digits & 4);
    m.setFlag(Flags::Digits2, digits & 2);
    m.setFlag(Flags::Digits1, digits & 1);
    const bool compact = state.range(2) != 0;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(General::FNum(m, values[i++ % values.size()], compact));
    state.SetLabel(std::string(format == 0   ? "FIX "
                               : format == 1 ? "SCI "
                                             : "ENG ") +
                   std::to_string(digits) + (compact ? " compact" : " display"));
}

void BM_RegisterForm(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberText::registerForm(kValues[i++ % kValues.size()]));
}

}  // namespace

BENCHMARK(BM_Snprintf);
BENCHMARK(BM_FNum)->ArgsProduct({{0, 1, 2}, {4, 9}, {0, 1}});
BENCHMARK(BM_RegisterForm);
