#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "core/Machine.h"
#include "face/FaceResources.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The paper tape's pattern: a shown list gets one row per printed line, the
// cursor and block move onto it and the list scrolls it into view; the event
// loop runs (and paints) every 50 lines. Reports the time per appended row
// at each length: it stays flat when appending and scrolling cost the same
// however long the list has grown.
void BM_AppendRowAndScroll(benchmark::State& state) {
    const int rows = int(state.range(0));
    Machine m;
    FaceResources res;
    for (auto _ : state) {
        ExpandLB list(m, res, GridPresets::paperTape);
        list.grid().setColumnCount(2);
        list.resize(270, 400);
        list.show();
        QApplication::processEvents();
        for (int r = 0; r < rows; ++r) {
            list.grid().AddRow({QStringLiteral("STO 01"), QStringLiteral("1.2345")});
            GridCursor& c = list.cursor();
            c.rowSel = c.rowStart = c.rowEnd = r;
            list.DrawMe();
            if (r % 50 == 49) QApplication::processEvents();
        }
        benchmark::DoNotOptimize(list.scrollPosition());
    }
    state.counters["per_row"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_AppendRowAndScroll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
