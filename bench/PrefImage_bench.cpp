#include "FullMemory.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"

#include <benchmark/benchmark.h>

// The continuous save takes the preferences file's bytes at the end of
// every event that changed the calculator, so that a dialog opened next
// finds a whole state to write: a key pays for one image. It must stay well
// below a key's own work (a millisecond), with the memory full: 999 program
// lines and 999 data registers holding numbers.
namespace {

void fillMemory(Machine& m) {
    FillProgramMemory(m);
    m.calc.MREG.resize(Bounds::kRegisters);
    for (qsizetype i = 0; i < m.calc.MREG.size(); ++i)
        m.calc.MREG[i] = Cell::number(1.0 / double(i + 3));
}

void BM_PrefImageFullMemory(benchmark::State& state) {
    Machine m;
    WorkbenchSettings w;
    fillMemory(m);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray image = General::PrefImage(m, w);
        bytes = image.size();
        benchmark::DoNotOptimize(image.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PrefImageFullMemory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
