// qxztk_startup_bench: how long the application takes to show its window,
// against a bare QWidget of the same size in a program that links Qt Widgets
// only, and how much memory it takes.
//
//   qxztk_startup_bench [--pairs N] [--keys N] [--memory-runs N] [--cold 1]
//                       [--instructions 1] [--program PATH]
//
// Every start has a configuration folder of its own (a first start) and
// shares one cache folder with the others, which the uncounted first start
// fills with the face's pictures, as a user's first start does: the timed
// starts are the user's every later start. With --cold 1 every start has a
// cache folder of its own too, and draws the face itself.
//
// Start-up is timed in interleaved pairs (one bare start, one application
// start, the order alternating), so that a change of the machine's load
// weighs on both alike; one start of each comes first, uncounted, to warm the
// file cache. On an X server (DISPLAY set, QT_QPA_PLATFORM unset or xcb) the
// shipped program itself is timed from its launch to its first viewable
// window, as the X server sees it (and, with the DAMAGE extension, to its
// first drawing in it); offscreen, the probes time themselves to their first
// paint. The bare window takes the size the application's window has.
//
// Then the peak memory (VmHWM, the median of a few runs): after the start,
// after 100 keys with speech and key clicks, with the editor and the memory
// viewer open after them, and after closing and reopening both; and what the
// first spoken key adds (one key with speech against one without).
//
// --program times another build of the program on X (an installed one, or
// the build before a change) in the shipped one's place: its start and its
// memory after the start. What only this build's probes take (the keys, the
// windows, the instructions) is then not measured, and the report says so;
// offscreen, where only the probes time themselves, nothing is.
//
// With --instructions 1, and valgrind installed, last of all: the
// instructions each probe executes up to its first frame (callgrind, the
// probe ending there), the bare window's and the application's, with its
// face's pictures copied from a cache that probe filled (or, with --cold 1,
// drawn): a figure that the machine's load does not change.
//
// On Xvfb, run it inside dbus-run-session: a desktop has a session bus, and
// without one Qt's accessibility starts a bus of its own (dbus-launch, where
// it is installed) before the application's window shows, and only after the
// bare window's.
//
// Goals: a start within twice the bare window's, and at most 55 MiB peak
// memory in every case. The ratio is higher on a quiet machine than on a busy
// one (the fixed costs weigh more): compare figures taken at idle, with the
// load averages the benchmark prints.

#include "BenchFolders.h"
#include "StartupReport.h"
#include "XWindowWatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int kTimeoutMs = 20000;

struct Options {
    int pairs = 21;
    int keys = 100;
    int memoryRuns = 3;
    bool cold = false;
    bool instructions = false;
    QString program;
};

// The cache folder the starts share; null for a folder of each start's own.
const QTemporaryDir* sharedCache = nullptr;

// One run: the time to the first frame (viewable and drawn on X), the peak
// memory and the window's size.
struct Run {
    double firstMs = -1;
    double drawnMs = -1;
    double peakMiB = -1;
    QSize size;
    bool ok() const { return firstMs >= 0; }
};

std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

double peakMiBOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename F>
std::vector<double> column(const std::vector<Run>& runs, F f) {
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(f(r));
    return v;
}

// A program on a fresh configuration folder (a first start), told its
// launch time for its own timing.
struct Program {
    QString path;
    QStringList args;
};

void prepare(QProcess& p, const Program& program, const QTemporaryDir& config,
             const QTemporaryDir& cache, std::int64_t t0) {
    p.setProgram(program.path);
    p.setArguments(program.args);
    // Their warnings (no audio device, no runtime folder) would bury the
    // figures; a probe that fails can be run by hand to see why.
    p.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), sharedCache ? sharedCache->path() : cache.path());
    env.insert(QStringLiteral("QXZTK_PROBE_T0"), QString::number(t0));
    p.setProcessEnvironment(env);
}

// A probe, which times itself and prints its figures.
Run probeRun(const Program& program) {
    QTemporaryDir config;
    QTemporaryDir cache;
    QProcess p;
    const std::int64_t t0 = monotonicNs();
    prepare(p, program, config, cache, t0);
    p.start();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 4) return {};
    Run r;
    r.firstMs = words[0].toDouble();
    r.peakMiB = words[1].toDouble() / 1024.0;
    r.size = QSize(words[2].toInt(), words[3].toInt());
    return r;
}

// A program timed from the X server; with settleMs >= 0 its peak memory
// that long after its first drawing. It is killed then.
Run xRun(XWindowWatch& watch, const Program& program, int settleMs = -1) {
    QTemporaryDir config;
    QTemporaryDir cache;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const std::int64_t t0 = monotonicNs();
    prepare(p, program, config, cache, t0);
    watch.start(t0);
    p.start();
    Run r;
    if (p.waitForStarted(kTimeoutMs)) {
        const XWindowWatch::Result w = watch.waitFor(pid_t(p.processId()), kTimeoutMs);
        r.firstMs = w.viewableMs;
        r.drawnMs = w.drawnMs;
        r.size = w.size;
        if (r.ok() && settleMs >= 0) {
            for (int waited = 0; waited < settleMs; waited += 20) {
                watch.drain();
                QThread::msleep(20);
            }
            r.peakMiB = peakMiBOf(p.processId());
        }
    }
    p.kill();
    p.waitForFinished();
    watch.drain();
    return r;
}

// The instructions a probe executes up to its first frame, where it ends
// (QXZTK_PROBE_END_AT_FRAME), as callgrind counts them; -1 without valgrind.
double instructions(const QString& program, const QStringList& args) {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) return -1;
    QTemporaryDir config;
    QTemporaryDir cache;
    QProcess p;
    prepare(p,
            {valgrind, QStringList{QStringLiteral("--tool=callgrind"),
                                   QStringLiteral("--callgrind-out-file=/dev/null"), program} +
                           args},
            config, cache, monotonicNs());
    QProcessEnvironment env = p.processEnvironment();
    env.insert(QStringLiteral("QXZTK_PROBE_END_AT_FRAME"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QString());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    for (const QByteArray& line : p.readAllStandardError().split('\n')) {
        const qsizetype at = line.indexOf("Collected : ");
        if (at >= 0) return line.mid(at + 12).trimmed().toDouble();
    }
    return -1;
}

void printTimes(const char* what, const std::vector<Run>& bare, const std::vector<Run>& app,
                double (*pick)(const Run&)) {
    const std::vector<double> b = column(bare, pick);
    const std::vector<double> a = column(app, pick);
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(b.size(), a.size()); ++i)
        if (b[i] > 0 && a[i] > 0) ratios.push_back(a[i] / b[i]);
    const double mb = median(b);
    const double ma = median(a);
    if (mb <= 0 || ma <= 0) {
        std::printf("%s: no figures\n", what);
        return;
    }
    std::printf(
        "%s (median of %zu pairs): bare %.1f ms, application %.1f ms, ratio %.2f "
        "(median of the pairs' ratios %.2f; goal <= 2)\n",
        what, ratios.size(), mb, ma, ma / mb, median(ratios));
}

std::optional<Options> parse(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) return std::nullopt;
        if (a == QLatin1String("--program")) {
            o.program = args[++i];
            continue;
        }
        const int value = args[++i].toInt();
        if (value <= 0) return std::nullopt;
        if (a == QLatin1String("--pairs"))
            o.pairs = value;
        else if (a == QLatin1String("--keys"))
            o.keys = value;
        else if (a == QLatin1String("--memory-runs"))
            o.memoryRuns = value;
        else if (a == QLatin1String("--cold"))
            o.cold = true;
        else if (a == QLatin1String("--instructions"))
            o.instructions = true;
        else
            return std::nullopt;
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    // Each start has its own configuration and cache folders; what else a
    // start may write goes to this run's folders.
    const BenchFolders folders;
    QCoreApplication qapp(argc, argv);
    const std::optional<Options> options = parse(qapp.arguments());
    if (!options) {
        std::fprintf(stderr,
                     "usage: qxztk_startup_bench [--pairs N] [--keys N] [--memory-runs N] "
                     "[--cold 1] [--instructions 1] [--program PATH]\n");
        return 2;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    bool onX = !qEnvironmentVariableIsEmpty("DISPLAY") &&
               (platform.isEmpty() || platform.startsWith("xcb"));
    std::optional<XWindowWatch> watch;
    if (onX) {
        watch.emplace();
        if (!watch->ok()) {
            std::printf("no X server at DISPLAY: offscreen\n");
            onX = false;
        }
    }
    if (!onX && !options->program.isEmpty()) {
        // Offscreen only the probes time themselves, and they are this build.
        std::printf("%s: not measured: another build is timed only on an X server\n",
                    qPrintable(options->program));
        return 1;
    }
    if (!onX) qputenv("QT_QPA_PLATFORM", "offscreen");

    const QString probe = QStringLiteral(QXZTK_STARTUP_PROBE);
    const QString bareProgram = QStringLiteral(QXZTK_STARTUP_BARE);
    const Program shipped{
        options->program.isEmpty() ? QStringLiteral(QXZTK_PROGRAM) : options->program, {}};
    QTemporaryDir cacheFolder;
    if (!options->cold) sharedCache = &cacheFolder;
    const QString start = loadAverage();
    std::printf("platform: %s\nload average at the start: %s\nface pictures: %s\n",
                onX ? (watch->windowManager() ? "X server, with a window manager"
                                              : "X server, no window manager")
                    : "offscreen",
                qPrintable(start),
                options->cold ? "drawn at every start (no cache)"
                              : "copied from the cache the first start filled");
    std::fflush(stdout);

    // The application's window gives the bare window its size. The first
    // start stays up a moment after its first drawing, as long as it takes
    // to keep the face's pictures in the cache.
    auto appStart = [&] {
        return onX ? xRun(*watch, shipped) : probeRun({probe, {QStringLiteral("app")}});
    };
    const Run warm = onX ? xRun(*watch, shipped, 1000)
                         : probeRun({probe, {QStringLiteral("app"), QStringLiteral("1000")}});
    if (!warm.ok()) {
        std::printf("the application did not show a window\n");
        return 1;
    }
    const QSize size = warm.size;
    const QStringList sizeArgs = {QString::number(size.width()), QString::number(size.height())};
    const Program bare{bareProgram,
                       onX ? sizeArgs + QStringList{QStringLiteral("stay")} : sizeArgs};
    auto bareStart = [&] { return onX ? xRun(*watch, bare) : probeRun(bare); };
    bareStart();

    std::vector<Run> bareRuns, appRuns;
    for (int i = 0; i < options->pairs; ++i) {
        if (i % 2) {
            appRuns.push_back(appStart());
            bareRuns.push_back(bareStart());
        } else {
            bareRuns.push_back(bareStart());
            appRuns.push_back(appStart());
        }
    }
    std::printf("window: %d x %d\n", size.width(), size.height());
    printTimes(onX ? "first viewable window" : "first frame", bareRuns, appRuns,
               [](const Run& r) { return r.firstMs; });
    if (onX)
        printTimes("first drawing in it", bareRuns, appRuns,
                   [](const Run& r) { return r.drawnMs; });
    std::fflush(stdout);

    // Memory: the probes drive the application through the same code as
    // main(); after the start, the program itself on X. The probes are this
    // build's: with --program, what only they can take is not taken.
    using StartupReport::Build;
    using StartupReport::Figure;
    const Build reported = options->program.isEmpty() ? Build::This : Build::Named;
    auto peaks = [&](auto run) {
        std::vector<double> v;
        for (int i = 0; i < options->memoryRuns; ++i)
            v.push_back(run().peakMiB);
        return median(v);
    };
    auto probePeak = [&](const QString& mode, const QString& count) {
        if (reported != Build::This) return Figure{Build::This, std::nullopt};
        return StartupReport::taken(Build::This, peaks([&] {
                                        return probeRun({probe, {mode, count}});
                                    }));
    };
    const QString keys = QString::number(options->keys);
    const double bareMiB = peaks([&] { return onX ? xRun(*watch, bare, 1000) : probeRun(bare); });
    const Figure startMiB = StartupReport::taken(
        onX ? reported : Build::This, peaks([&] {
            return onX ? xRun(*watch, shipped, 1000)
                       : probeRun({probe, {QStringLiteral("app"), QStringLiteral("1000")}});
        }));
    const Figure keysMiB = probePeak(QStringLiteral("keys"), keys);
    const Figure windowsMiB = probePeak(QStringLiteral("windows"), keys);
    const Figure reopenMiB = probePeak(QStringLiteral("reopen"), keys);
    const Figure spokenMiB =
        StartupReport::difference(probePeak(QStringLiteral("keys"), QStringLiteral("1")),
                                  probePeak(QStringLiteral("quiet"), QStringLiteral("1")));
    const auto mib = [reported](const Figure& f) {
        return StartupReport::shown(f, reported, "%.1f MiB").toLocal8Bit();
    };
    std::printf(
        "peak memory (VmHWM, median of %d): bare %.1f MiB; application after start %s, "
        "after %d keys with speech %s, with the editor and the memory viewer open %s, after "
        "reopening both %s (goal <= 55)\n",
        options->memoryRuns, bareMiB, mib(startMiB).constData(), options->keys,
        mib(keysMiB).constData(), mib(windowsMiB).constData(), mib(reopenMiB).constData());
    std::printf("the first spoken key adds %s (goal <= 3)\n", mib(spokenMiB).constData());
    if (options->instructions) {
        const double bareCount = instructions(bare.path, sizeArgs);
        Figure appCount{Build::This, std::nullopt};
        Figure ratio{Build::This, std::nullopt};
        if (reported == Build::This) {
            // The probe's own pictures: a cache of another program's build
            // serves it nothing.
            if (!options->cold) probeRun({probe, {QStringLiteral("app"), QStringLiteral("1000")}});
            const double count = instructions(probe, {QStringLiteral("app")});
            if (count > 0 && bareCount > 0) {
                appCount.value = count / 1e6;
                ratio.value = count / bareCount;
            }
        }
        if (bareCount > 0)
            std::printf(
                "instructions to the first frame (callgrind): bare %.1f M, application %s, "
                "ratio %s\n",
                bareCount / 1e6,
                StartupReport::shown(appCount, reported, "%.1f M").toLocal8Bit().constData(),
                StartupReport::shown(ratio, reported, "%.2f").toLocal8Bit().constData());
        else
            std::printf("instructions to the first frame: no figures (is valgrind installed?)\n");
    }
    if (reported == Build::Named)
        std::printf(
            "not measured: only this build's probes press keys, open windows and count "
            "instructions, and %s is another build\n",
            qPrintable(options->program));
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
