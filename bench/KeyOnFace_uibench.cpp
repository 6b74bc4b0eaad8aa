#include "OpenedApp.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "face/CalculatorFace.h"
#include "face/Teclas.h"
#include "shell/MBMain.h"
#include "windows/host/HostManager.h"
#include "windows/host/HostWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// A key as the user presses it: the mouse pressed and released over the key
// on the application's window, each followed by the rest of its event loop
// turn. Everything a key costs is in the figure: the press found its key
// under the pointer, the engine, the machine's change notice with all that
// listens to it (the menus, the face's key names, the window titles) and the
// paint of what changed. BM_DigitKey (no notice) and BM_DigitKeyWithMenus
// call the engine without the pointer and paint the whole window instead.
// Arg 0: the face's scale. Arg 1: 1 with the memory viewer open beside the
// face, which refills and repaints its changed rows after each key.
void pressOnFace(benchmark::State& state, int keyIndex) {
    OpenedApp opened;
    App& app = opened.app();
    ManualTimers* manual = &opened.clock();
    app.menuBar().buildContents();
    app.machine().sim.Scale = int(state.range(0));
    app.hosts().refit();
    if (state.range(1) == 1) app.MViewRegisters_Action();
    // The change notice runs from a timer of no delay: the manual clock
    // delivers it where Qt's would, before the paint of the same turn.
    const auto restOfTurn = [manual] {
        manual->advance(0);
        QApplication::processEvents();
    };
    restOfTurn();
    HostWindow* host = app.hosts().WApp();
    QWindow* window = host->windowHandle();
    const Teclas* key = app.hosts().Calc()->Bu(keyIndex);
    const QPointF at = key->mapTo(host, QRectF(key->rect()).center());
    const QPointF global = host->mapToGlobal(at);
    const auto mouse = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
        restOfTurn();
    };
    const quint64 marksBefore = app.machine().changes().marks();
    for (auto _ : state) {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // A key that did not reach the calculator measured nothing of it.
    if (app.machine().changes().marks() == marksBefore) state.SkipWithError("no key reached");
}

void BM_KeyOnFace(benchmark::State& state) {
    pressOnFace(state, KeyTable::indexOfCode(72));  // 1
}
void BM_ShiftKeyOnFace(benchmark::State& state) {
    pressOnFace(state, KeyTable::kShift);
}

}  // namespace

BENCHMARK(BM_KeyOnFace)
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftKeyOnFace)->Args({100, 0})->Unit(benchmark::kMillisecond);
