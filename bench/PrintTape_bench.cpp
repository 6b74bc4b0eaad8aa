#include "core/Machine.h"
#include "printer/model/PrintTape.h"

#include <benchmark/benchmark.h>

// A running program in trace mode prints a row per line, every 10 ms, onto a
// tape that is never shortened. A printed row must cost the same on a tape of
// a hundred rows as on one of a million: the view is told about the one new
// row, never asked to redraw them all.
namespace {

void BM_PrintTraceLineOnALongTape(benchmark::State& state) {
    Machine m;
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
    const QString line = QStringLiteral("STO 01") + QChar(0) + QStringLiteral("X=1.2345");
    for (int i = 0; i < state.range(0); ++i)
        General::PrintTape(m, line, false);
    int seen = 0;
    m.tape.onAppended = [&seen](int) { ++seen; };
    for (auto _ : state)
        General::PrintTape(m, line, false);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PrintTraceLineOnALongTape)->Arg(100)->Arg(10000)->Arg(1000000);

}  // namespace
