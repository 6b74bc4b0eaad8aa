// The start-up benchmark: fresh processes, each timed from its launch to its
// first frame: a bare QWidget of 307 x 562 in a program that links Qt Widgets
// only, against the application's first start (a face of the same size). Prints both, their
// ratio (goal: at most 2), and the peak memory of the application after its
// start and after 100 keys with speech on (goal: at most 55 MiB).
//
// The platform is the one the environment names (QT_QPA_PLATFORM), offscreen
// when none is set and no X display is there.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

struct Run {
    double firstFrameMs = -1;
    double peakMiB = -1;
};

qint64 monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

Run probe(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QXZTK_PROBE_T0"), QString::number(monotonicNs()));
    process.setProcessEnvironment(env);
    process.start();
    if (!process.waitForFinished(60000)) return {};
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2) return {};
    return {words[0].toDouble(), words[1].toDouble() / 1024.0};
}

std::map<std::string, std::vector<Run>>& results() {
    static std::map<std::string, std::vector<Run>> r;
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double medianFrame(const std::string& name) {
    std::vector<double> v;
    for (const Run& r : results()[name])
        v.push_back(r.firstFrameMs);
    return median(v);
}

double medianPeak(const std::string& name) {
    std::vector<double> v;
    for (const Run& r : results()[name])
        v.push_back(r.peakMiB);
    return median(v);
}

void firstFrame(benchmark::State& state, const std::string& name, const QString& program,
                const QStringList& args) {
    for (auto _ : state) {
        const Run run = probe(program, args);
        if (run.firstFrameMs < 0) {
            state.SkipWithError("the probe failed");
            return;
        }
        results()[name].push_back(run);
        state.SetIterationTime(run.firstFrameMs / 1000.0);
    }
    state.counters["peak_MiB"] = medianPeak(name);
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    firstFrame(state, "bare", QStringLiteral(QXZTK_STARTUP_BARE), {});
}
void BM_AppFirstFrame(benchmark::State& state) {
    firstFrame(state, "app", QStringLiteral(QXZTK_STARTUP_PROBE), {QStringLiteral("app")});
}
void BM_AppAfter100KeysWithSpeech(benchmark::State& state) {
    firstFrame(state, "keys", QStringLiteral(QXZTK_STARTUP_PROBE),
               {QStringLiteral("keys"), QStringLiteral("100")});
}

}  // namespace

BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppAfter100KeysWithSpeech)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double bare = medianFrame("bare");
    const double app = medianFrame("app");
    if (bare > 0 && app > 0) {
        std::printf(
            "\nfirst frame (median): bare QWidget %.1f ms, application %.1f ms, "
            "ratio %.2f (goal <= 2)\n",
            bare, app, app / bare);
        std::printf(
            "peak memory (median VmHWM): bare %.1f MiB, application after start %.1f "
            "MiB, after 100 keys with speech %.1f MiB (goal <= 55)\n",
            medianPeak("bare"), medianPeak("app"), medianPeak("keys"));
    }
    return 0;
}
