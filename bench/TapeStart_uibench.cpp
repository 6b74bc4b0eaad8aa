#include "BenchFolders.h"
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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>

#include <algorithm>
#include <utility>

#include <benchmark/benchmark.h>

namespace {

// The paper tape's file as a run left it, with the given number of rows.
bool writeTapeFile(int rows) {
    QFile file(TapeFile::automaticPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool ok = file.write("QX-ZTK Paper Tape\nMonday / noon\nNumber of Lines =\t" +
                         QByteArray::number(rows - 1) + "Lines\n") > 0;
    QByteArray block;
    for (int i = 0; i < rows && ok; ++i) {
        block += "STO " + QByteArray::number(i % 100) + "\tX=+" + QByteArray::number(i) +
                 ".000000000E+00\n";
        if (block.size() > (1 << 20)) ok = file.write(std::exchange(block, {})) > 0;
    }
    return ok && (block.isEmpty() || file.write(block) == block.size());
}

// The start of the application up to its window on screen, with the paper
// tape shown beside the keys, after a run that left a tape file of the given
// number of rows. A tape of a million rows must not hold the window back
// more than 2 s beyond a start without one (the roll keeps its newest
// 100,000; the rest of the file is read past).
//
// Every start finds the file as the run left it: a start moves a file longer
// than the roll aside, so it is written anew (untimed) before each one, and
// what the starts before set aside goes.
void BM_StartWithATapeFile(benchmark::State& state) {
    const BenchFolders folders;
    {
        Machine m;
        General::Initialize(m);
        m.setFlag(Flags::Printer, true);
        WorkbenchSettings settings;
        settings.coldStart();
        if (!General::PrefSave(m, settings)) {
            state.SkipWithError("the preferences could not be saved");
            return;
        }
    }
    const int rows = int(state.range(0));
    const QString tape = TapeFile::automaticPath();
    const QFileInfo tapeInfo(tape);
    FaceResources resources;
    for (auto _ : state) {
        state.PauseTiming();
        QDir folder = tapeInfo.dir();
        for (const QString& aside : folder.entryList({tapeInfo.fileName() + QStringLiteral(".*")},
                                                     QDir::Files | QDir::Hidden))
            folder.remove(aside);
        const bool written =
            rows == 0 ? !QFile::exists(tape) || QFile::remove(tape) : writeTapeFile(rows);
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("the tape file could not be written");
            break;
        }
        qsizetype loaded = 0;
        {
            Services services;
            services.timers = std::make_unique<QtTimerFactory>();
            App app(resources, std::move(services));
            app.Event_Open();
            QWidget* window = app.hosts().WApp();
            while (!window->windowHandle() || !window->windowHandle()->isExposed())
                QCoreApplication::processEvents();
            window->repaint();
            loaded = app.machine().tape.rowCount();
        }
        if (loaded != std::min(rows, TapeModel::kMaxRows)) {
            state.SkipWithError("the tape was not loaded");
            break;
        }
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
