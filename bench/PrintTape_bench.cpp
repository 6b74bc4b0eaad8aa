#include "core/Machine.h"
#include "printer/model/PrintTape.h"
#include "printer/model/TapeItemModel.h"

#include <benchmark/benchmark.h>

// A running program in trace mode prints a row per line, every 10 ms, for as
// long as it runs. A printed row must cost the same on a tape of a hundred rows
// as on a full roll, where each new row also pushes the oldest off the top:
// the view's model is told about those two rows, never asked about them all.
namespace {

void BM_PrintTraceLineOnALongTape(benchmark::State& state) {
    Machine m;
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
    const QString line = QStringLiteral("STO 01") + QChar(0) + QStringLiteral("X=1.2345");
    for (int i = 0; i < state.range(0); ++i)
        General::PrintTape(m, line, false);
    TapeItemModel model(m.tape);
    int seen = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&seen] { ++seen; });
    for (auto _ : state)
        General::PrintTape(m, line, false);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PrintTraceLineOnALongTape)->Arg(100)->Arg(10000)->Arg(1000000);

}  // namespace
