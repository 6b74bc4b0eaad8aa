#include "BenchFolders.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

// The widget benchmarks run offscreen, with an application object, on a
// screen large enough for the face at 200 %: a window never outgrows its
// screen, and the default offscreen screen would lower the scale. The user's
// folders are folders of the run's own (see BenchFolders.h).
int main(int argc, char** argv) {
    const BenchFolders folders;
    if (!folders.ok()) return 1;
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/qxztk-screens-XXXXXX.json"));
    if (!screens.open()) return 1;
    screens.write(
        R"({"screens": [{"name": "Large", "x": 0, "y": 0, "width": 4000, "height": 3000}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
