#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "engine/Engine.h"
#include "engine/Keys.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "support/AccessibleEvents.h"
#include "windows/host/HostManager.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// One key press and release on a shown face, with everything the face
// redraws for it: the pressed key, the display, the key and strip pictures
// of the keyboard state, and the window's repaint.
// With freshState every cycle meets a keyboard state never drawn before (a
// new USER assignment), so that every key and strip picture is drawn anew.
// With listened an assistive client listens (accessibility switched on as a
// screen reader switches it on, every event recorded), and the figures
// include "events", what one key raises.
void keyCycle(benchmark::State& state, int keyIndex, bool freshState = false,
              bool listened = false) {
    Machine m;
    General::Initialize(m);
    Calculator::Attach(m);
    m.sim.Scale = int(state.range(0));
    m.setFlag(Flags::User, freshState);
    FaceResources resources;
    WorkbenchSettings settings;
    settings.coldStart();
    HostManager hosts(m, settings, resources, [] { return false; });
    hosts.open();
    std::optional<AccessibleEvents> heard;
    if (listened) heard.emplace();
    double events = 0;
    int cycle = 0;
    for (auto _ : state) {
        if (freshState) (*m.sim.USERASN)[0] = QStringLiteral("SIN%1%2").arg(QChar(0)).arg(++cycle);
        Calculator::ButDown(m, keyIndex);
        Calculator::ButUp(m, keyIndex);
        hosts.WApp()->repaint();
        if (heard) {
            events += double(heard->all().size());
            heard->clear();
        }
    }
    if (heard)
        state.counters["events"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
}

void BM_DigitKey(benchmark::State& state) {
    keyCycle(state, KeyTable::indexOfCode(72));  // 1
}
void BM_ShiftKey(benchmark::State& state) {
    keyCycle(state, KeyTable::kShift);
}
void BM_ShiftKeyNewState(benchmark::State& state) {
    keyCycle(state, KeyTable::kShift, true);
}
void BM_AlphaKey(benchmark::State& state) {
    keyCycle(state, KeyTable::kAlpha);
}
void BM_UserKey(benchmark::State& state) {
    keyCycle(state, KeyTable::kUser);
}
void BM_DigitKeyListened(benchmark::State& state) {
    keyCycle(state, KeyTable::indexOfCode(72), false, true);
}
void BM_ShiftKeyListened(benchmark::State& state) {
    keyCycle(state, KeyTable::kShift, false, true);
}
void BM_AlphaKeyListened(benchmark::State& state) {
    keyCycle(state, KeyTable::kAlpha, false, true);
}
void BM_UserKeyListened(benchmark::State& state) {
    keyCycle(state, KeyTable::kUser, false, true);
}

}  // namespace

BENCHMARK(BM_DigitKey)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftKey)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftKeyNewState)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaKey)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserKey)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DigitKeyListened)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftKeyListened)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaKeyListened)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserKeyListened)->Arg(100)->Unit(benchmark::kMillisecond);
