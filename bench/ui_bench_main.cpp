#include <QApplication>
#include <QDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

// The widget benchmarks run offscreen, with an application object, on a
// screen large enough for the face at 200 %: a window never outgrows its
// screen, and the default offscreen screen would lower the scale.
int main(int argc, char** argv) {
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/qxztk-screens-XXXXXX.json"));
    if (!screens.open()) return 1;
    screens.write(
        R"({"screens": [{"name": "Large", "x": 0, "y": 0, "width": 4000, "height": 3000}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
