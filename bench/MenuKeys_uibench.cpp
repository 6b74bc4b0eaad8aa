#include "FullMemory.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "engine/Keys.h"
#include "face/FaceResources.h"
#include "shell/App.h"
#include "shell/MBMain.h"
#include "windows/host/HostManager.h"

#include <benchmark/benchmark.h>

namespace {

// The application as it stands once its first frame is on screen: the menus
// are made then, and a benchmark that measured before would find them empty.
void openWithMenus(App& app) {
    app.Event_Open();
    app.menuBar().buildContents();
}

// The menu items there are to bring up to date (0 when the menus were never
// made, and the benchmark measured nothing).
double itemsMade(App& app) {
    return app.menuBar().built() ? double(app.menuBar().namedItems().size()) : 0;
}

// A key press and release with the whole application around the face: the
// menu bar with its Select submenus, the enabling rules and the routing. The
// change notice of a key compares the state the rules read, and what the
// submenus would list with what they show; "rebuilds" counts the submenu
// rebuilds per key (0). The notice runs from a timer: the manual clock
// delivers it after each key, as the event loop would.
// BM_DigitKey is the same key on a face without the application.
void BM_DigitKeyWithMenus(benchmark::State& state) {
    Services services;
    auto clock = std::make_unique<ManualTimers>();
    ManualTimers* manual = clock.get();
    services.timers = std::move(clock);
    FaceResources resources;
    App app{resources, std::move(services), Persistence{}};
    openWithMenus(app);
    Machine& m = app.machine();
    m.sim.Scale = int(state.range(0));
    app.hosts().refit();
    const int key = KeyTable::indexOfCode(72);  // 1
    const int before = app.menuBar().selectRebuilds();
    for (auto _ : state) {
        Calculator::ButDown(m, key);
        Calculator::ButUp(m, key);
        manual->advance(0);
        app.hosts().WApp()->repaint();
    }
    state.counters["rebuilds"] = benchmark::Counter(app.menuBar().selectRebuilds() - before,
                                                    benchmark::Counter::kAvgIterations);
}

// What a display refresh costs the menus: the state and the submenus' entries
// compared.
void BM_DisplayRefreshMenuCheck(benchmark::State& state) {
    FaceResources resources;
    App app{resources, Services{}, Persistence{}};
    openWithMenus(app);
    for (auto _ : state)
        app.updMenuBar();
    state.counters["items"] = itemsMade(app);
}

// The same once the menus are made, with the user memory full: every change
// notice works out what the Select submenus would list and compares it with
// what they show (no rebuild when nothing changed).
void BM_ChangeNoticeWithMenusMade(benchmark::State& state) {
    FaceResources resources;
    App app{resources, Services{}, Persistence{}};
    app.Event_Open();
    FillProgramMemory(app.machine());
    app.menuBar().buildContents();
    const int before = app.menuBar().selectRebuilds();
    for (auto _ : state)
        app.updMenuBar();
    state.counters["rebuilds"] = double(app.menuBar().selectRebuilds() - before);
}

// What opening a menu costs: every item brought up to date.
void BM_EnableMenuItems(benchmark::State& state) {
    FaceResources resources;
    App app{resources, Services{}, Persistence{}};
    openWithMenus(app);
    for (auto _ : state)
        app.EnableMenuItems();
    state.counters["items"] = itemsMade(app);
}

}  // namespace

BENCHMARK(BM_DigitKeyWithMenus)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayRefreshMenuCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeNoticeWithMenusMade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnableMenuItems)->Unit(benchmark::kMicrosecond);
