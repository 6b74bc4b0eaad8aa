#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"
#include "engine/Engine.h"
#include "face/FaceResources.h"
#include "printer/model/PrintTape.h"
#include "printer/model/TapeFile.h"
#include "shell/App.h"
#include "shell/QtTimerFactory.h"
#include "windows/host/HostManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// The start of the application up to its window on screen, with the paper
// tape shown beside the keys, after a run that left a tape file of the given
// number of rows. A tape of a million rows must not hold the window back
// more than 2 s beyond a start without one (the roll keeps its newest
// 100,000; the rest of the file is read past).
void BM_StartWithATapeFile(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    {
        Machine m;
        General::Initialize(m);
        m.setFlag(Flags::Printer, true);
        WorkbenchSettings settings;
        settings.coldStart();
        General::PrefSave(m, settings);
    }
    const int rows = int(state.range(0));
    if (rows > 0) {
        QFile file(TapeFile::automaticPath());
        file.open(QIODevice::WriteOnly);
        file.write("QX-ZTK Paper Tape\nMonday / noon\nNumber of Lines =\t" +
                   QByteArray::number(rows - 1) + "Lines\n");
        QByteArray block;
        for (int i = 0; i < rows; ++i) {
            block += "STO " + QByteArray::number(i % 100) + "\tX=+" + QByteArray::number(i) +
                     ".000000000E+00\n";
            if (block.size() > (1 << 20)) file.write(std::exchange(block, {}));
        }
        file.write(block);
    }

    FaceResources resources;
    for (auto _ : state) {
        Services services;
        services.timers = std::make_unique<QtTimerFactory>();
        App app(resources, std::move(services));
        app.Event_Open();
        QWidget* window = app.hosts().WApp();
        while (!window->windowHandle() || !window->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        if (app.machine().tape.rowCount() != std::min(rows, TapeModel::kMaxRows))
            state.SkipWithError("the tape was not loaded");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_StartWithATapeFile)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

namespace {

// A program printing in trace mode onto a full roll shown beside the keys:
// each row pushes the oldest off the top. The cost of a row, the view's
// repaint included, must not grow with the roll.
void BM_PrintOntoAShownRoll(benchmark::State& state) {
    Machine m;
    General::Initialize(m);
    Calculator::Attach(m);
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
    TapeModel::Rows rows(size_t(state.range(0)),
                         TapeModel::Row{QStringLiteral("STO 01"), QStringLiteral("X=1"), false});
    m.tape.setRows(std::move(rows));
    FaceResources resources;
    WorkbenchSettings settings;
    settings.coldStart();
    HostManager hosts(m, settings, resources, [] { return false; });
    hosts.open();
    const QString line = QStringLiteral("STO 01") + QChar(0) + QStringLiteral("X=1.2345");
    for (auto _ : state) {
        General::PrintTape(m, line, false);
        hosts.WApp()->repaint();
    }
}

}  // namespace

BENCHMARK(BM_PrintOntoAShownRoll)
    ->Arg(100)
    ->Arg(TapeModel::kMaxRows)
    ->Unit(benchmark::kMicrosecond);
