#include "core/Cell.h"

#include <benchmark/benchmark.h>

// Every stored result goes through the register form; keep it cheap.
static void BM_CellNumber(benchmark::State& state) {
    double x = 1234.56789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Cell::number(x));
        x += 0.001;
    }
}
BENCHMARK(BM_CellNumber);

static void BM_CellValue(benchmark::State& state) {
    const QString cell = Cell::number(-1.234567891e-5);
    for (auto _ : state)
        benchmark::DoNotOptimize(Cell::value(cell));
}
BENCHMARK(BM_CellValue);
