#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "engine/Engine.h"
#include "engine/Keys.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "windows/host/HostManager.h"

#include <benchmark/benchmark.h>

namespace {

// One key press and release on a shown face, with everything the face
// redraws for it: the pressed key, the display, the key and strip pictures
// of the keyboard state, and the window's repaint.
// With freshState every cycle meets a keyboard state never drawn before (a
// new USER assignment), so that every key and strip picture is drawn anew.
void keyCycle(benchmark::State& state, int keyIndex, bool freshState = false) {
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
    int cycle = 0;
    for (auto _ : state) {
        if (freshState) (*m.sim.USERASN)[0] = QStringLiteral("SIN%1%2").arg(QChar(0)).arg(++cycle);
        Calculator::ButDown(m, keyIndex);
        Calculator::ButUp(m, keyIndex);
        hosts.WApp()->repaint();
    }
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

}  // namespace

BENCHMARK(BM_DigitKey)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftKey)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftKeyNewState)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
