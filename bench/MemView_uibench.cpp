#include "OpenedApp.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "core/WorkbenchSettings.h"
#include "engine/Engine.h"
#include "engine/Run.h"
#include "face/FaceResources.h"
#include "memview/ViewerList.h"
#include "memview/WMemory.h"
#include "shell/App.h"

#include <QAbstractItemModel>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A full machine: 999 data registers, each holding a number, and a program
// memory of 999 lines in 20 programs, the pointer in the middle of the
// tenth, so that the tree shows twenty folders and the tenth one's lines.
void fillMachine(Machine& m) {
    m.calc.MREG.resize(999);
    for (int j = 0; j < 999; ++j)
        m.calc.MREG[j] = Cell::number(j * 1.25);
    auto& programs = m.calc.userMemory().Prg;
    int lines = 0;
    for (int p = 0; p < 20; ++p) {
        auto program = std::make_shared<ProgramClass>();
        program->Name = QStringLiteral("PROG%1").arg(p);
        const int size = p == 19 ? 999 - lines : 50;
        for (int i = 0; i < size; ++i)
            program->Listing.append(
                i % 3 ? QStringLiteral("STO %1").arg(i % 100, 2, 10, QLatin1Char('0'))
                      : QStringLiteral("RCL 01"));
        lines += size;
        programs.push_back(program);
    }
    m.calc.currMod = 0;
    m.calc.currPrg = 9;
    m.calc.currLine = 25;
}

// A shown viewer of the full machine, filled.
struct ShownViewer {
    Machine m;
    WorkbenchSettings settings;
    FaceResources resources;
    std::unique_ptr<WMemory> viewer;

    ShownViewer() {
        General::Initialize(m);
        Calculator::Attach(m);
        fillMachine(m);
        settings.coldStart();
        viewer = std::make_unique<WMemory>(m, settings, resources);
        viewer->resize(600, 700);
        viewer->show();
        viewer->ShowFields();
    }
};

// ShowFields on a shown viewer of the full machine, after `change` altered
// the state: nothing, one register and X (a store), or every number's text
// (a new display format).
template <typename Change>
void showFields(benchmark::State& state, Change change) {
    ShownViewer shown;
    Machine& m = shown.m;
    WMemory& viewer = *shown.viewer;
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        change(m, ++i);
        viewer.ShowFields();
    }
    // The rows repaint at the next turn of the event loop, outside this figure.
    QApplication::processEvents();
}

void BM_ShowFieldsUnchanged(benchmark::State& state) {
    showFields(state, [](Machine&, int) {});
}

void BM_ShowFieldsOneRegister(benchmark::State& state) {
    showFields(state, [](Machine& m, int i) {
        m.calc.Stack[VarsCalculator::X] = Cell::number(i);
        m.calc.MREG[i % 999] = m.calc.Stack[VarsCalculator::X];
    });
}

void BM_ShowFieldsNewFormat(benchmark::State& state) {
    showFields(state, [](Machine& m, int) { m.setFlag(Flags::Fix, !m.flag(Flags::Fix)); });
}

// A new format once every register row was read (a scroll through the list
// reads them all), with the repaint of the rows in sight: with no reader only
// those are formatted again.
void BM_NewFormatAfterAllRowsRead(benchmark::State& state) {
    ShownViewer shown;
    Machine& m = shown.m;
    WMemory& viewer = *shown.viewer;
    const QAbstractItemModel* rows = viewer.lbMemory()->model();
    for (int r = 0; r < rows->rowCount(); ++r)
        rows->index(r, 0).data();
    QApplication::processEvents();
    for (auto _ : state) {
        m.setFlag(Flags::Fix, !m.flag(Flags::Fix));
        viewer.ShowFields();
        QApplication::processEvents();
    }
}

// A running program's tick as the application lives it: the run timer's
// line (ISG 00, one register changing per line), then the rest of the event
// loop's turn: the repaint of the face and, with the viewer open, its refill
// and the repaint of the changed rows. Arg 0 (the viewer): 0 closed, 1 open,
// 2 open but hidden. Arg 1: 1 when a message stands in the display, so that
// every line redraws the display (and asks for a refill); 0 for the usual
// run, whose lines draw only the running indicator.
void BM_RunTickWithViewer(benchmark::State& state) {
    OpenedApp opened;
    App& app = opened.app();
    ManualTimers* manual = &opened.clock();
    Machine& m = app.machine();
    fillMachine(m);
    auto run = std::make_shared<ProgramClass>();
    run->Listing = {QStringLiteral("LBL\"RUN\""), QStringLiteral("ISG 00"), QStringLiteral("END")};
    m.calc.userMemory().Prg.insert(m.calc.userMemory().Prg.begin(), run);
    m.calc.MREG[0] = Cell::number(0.5);
    const int viewer = int(state.range(0));
    const bool message = state.range(1) == 1;
    if (viewer >= 1) app.MViewRegisters_Action();
    if (viewer == 2) app.openViewer()->hide();
    QApplication::processEvents();
    for (auto _ : state) {
        m.calc.currMod = 0;
        m.calc.currPrg = 0;
        m.calc.currLine = 1;
        m.calc.DispReg = message ? Cell::text(QStringLiteral("RUNNING")) : QString();
        m.sim.bRun = true;
        m.sim.TRun->start(10, Timer::Mode::Multiple);
        manual->advance(10);
        QApplication::processEvents();
    }
    m.sim.TRun->stop();
    static const char* const kViewer[] = {"viewer closed", "viewer open", "viewer hidden"};
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(QString::fromLatin1(kViewer[viewer]),
                            message ? QStringLiteral("every line redraws the display")
                                    : QStringLiteral("running indicator"))
                       .toStdString());
}

}  // namespace

BENCHMARK(BM_ShowFieldsUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowFieldsOneRegister)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowFieldsNewFormat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewFormatAfterAllRowsRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunTickWithViewer)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
