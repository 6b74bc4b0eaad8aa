// qxztk_save_bench: what keeping the continuous memory on disk costs a
// running program, and what it costs a calculator at rest.
//
//   qxztk_save_bench [--seconds N] [--pairs N] [--rest-seconds N]
//
// Anything else (--help among them) prints that usage and measures nothing.
//
// Pace: the application (offscreen, on a fresh configuration folder), its
// user memory full (999 program lines), its paper tape full (100,000 rows)
// and printing every line in trace mode, runs a program that adds 1 to a
// register in a loop for N seconds (default 65: the saves fall about 1, 31
// and 61 s after the start), once with the continuous save and once
// without, in interleaved pairs (default 3), the order alternating. Printed
// for each run: the program lines run per second, the longest the event
// loop was held up (how late a 10 ms timer came, at worst), the saves made
// with the longest one's time, and when each file was saved (seconds from
// the program's start). Goal: the same pace with the save as
// without it (one tick every 10 ms: 100 lines a second).
//
// Rest: the application as main() sets it up (the lock, the signals, the
// display watch), on a fresh configuration folder; 777 ENTER is pressed, and
// once its save has been made the calculator is left alone. For N seconds
// (default 10) its threads' context switches are counted (each wakeup is
// one), and, when strace is installed, its system calls; where strace records
// nothing of a running process, the report says so instead of a count.
// Goal: 0 and 0.
//
// Take the figures on a machine at rest: the load averages are printed.

#include "BenchFolders.h"
#include "FullMemory.h"
#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "engine/Dispatch.h"
#include "engine/Keys.h"
#include "face/FaceResources.h"
#include "printer/model/TapeFile.h"
#include "save/SyscallCount.h"
#include "shell/App.h"
#include "shell/Application.h"
#include "shell/QtDialogs.h"
#include "shell/QuitSignals.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <unistd.h>
#include <csignal>
#include <ctime>

namespace {

struct Options {
    int seconds = 65;
    int pairs = 3;
    int restSeconds = 10;
};

struct PaceRun {
    double linesPerSecond = 0;
    double worstLateMs = 0;
    int saves = 0;
    double longestSaveMs = 0;
    QStringList memorySaves;
    QStringList tapeSaves;
};

// The user memory full: the loop under test, then programs of 50 lines up to
// 999 lines in all.
void fillMemory(Machine& m) {
    auto& programs = m.calc.userMemory().Prg;
    auto loop = std::make_shared<ProgramClass>();
    loop->Listing = {QStringLiteral("LBL\"RUN\""), QStringLiteral("LBL 01"), QStringLiteral("1"),
                     QStringLiteral("ST+ 00"),     QStringLiteral("GTO 01"), QStringLiteral("END")};
    programs.push_back(loop);
    FillProgramMemory(m);
}

// One run of the loop program for seconds, the continuous save on or off.
PaceRun pace(FaceResources& resources, bool saving, int seconds) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    PaceRun run;
    double longestSave = 0;
    // The program's start.
    QElapsedTimer started;
    Persistence files = Persistence::standard();
    files.endNotes.reset();
    if (saving) {
        // Each save counted, timed and its moment noted.
        const auto timed = [&run, &longestSave, &started](const auto& save, QStringList& at) {
            return [&run, &longestSave, &started, &at, save](auto&... args) {
                QElapsedTimer t;
                t.start();
                const bool done = save(args...);
                longestSave = std::max(longestSave, t.nsecsElapsed() / 1e6);
                ++run.saves;
                at << QString::number(started.isValid() ? started.elapsed() / 1e3 : 0.0, 'f', 1);
                return done;
            };
        };
        files.prefStore = timed(files.prefStore, run.memorySaves);
        files.tapeSave = timed(files.tapeSave, run.tapeSaves);
    } else {
        files.prefImage = nullptr;
        files.prefStore = nullptr;
    }
    files.prefLoad = nullptr;
    files.tapeLoad = nullptr;
    {
        App app(resources, App::platformServices(resources), files);
        app.exitApplication = [](int) {};
        app.Event_Open();
        Machine& m = app.machine();
        fillMemory(m);
        for (int i = 0; i < TapeModel::kMaxRows; ++i)
            m.tape.append(QStringLiteral("%1").arg(i), QStringLiteral("***"));
        m.setFlag(Flags::Printer, true);
        m.setFlag(Flags::PrinterEnable, true);
        General::GblLBLUpd(m);
        m.calc.MREG[0] = Cell::number(0);

        // How late a 10 ms timer comes: the event loop held up.
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last) run.worstLateMs = std::max(run.worstLateMs, (now - last) / 1e6 - 10);
            last = now;
        });
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            clock.start();
            started.start();
            watch.start(10);
            Calculator::ExqPrg(m, QStringLiteral("RUN"), true);
        });
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double elapsed = clock.nsecsElapsed() / 1e9;
        watch.stop();
        m.sim.bRun = false;
        // Three lines a pass: 1, ST+ 00, GTO 01 (which goes on after its label).
        run.linesPerSecond = 3 * Cell::value(m.calc.MREG[0]) / elapsed;
        app.endUnattended(QString());
    }
    run.longestSaveMs = longestSave;
    return run;
}

QString loads() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2)
                                       : QStringLiteral("?");
}

// The context switches of every thread of pid so far.
qint64 switches(qint64 pid) {
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

// The child of the rest measure: the application as main() sets it up,
// 777 ENTER, and once its save is made, "resting" on standard output.
int rest(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    Application qapp(argc, argv);
    QtDialogs dialogs;
    SingleInstance instance(QFileInfo(General::PrefPath()).absolutePath(), dialogs);
    QuitSignals quitSignals;
    FaceResources resources;
    App app(resources, App::platformServices(resources));
    QObject::connect(&quitSignals, &QuitSignals::received, &app,
                     [&app](int) { app.endUnattended(QStringLiteral("the benchmark")); });
    quitSignals.listen();
    QTimer::singleShot(0, &app, [&app] {
        app.Event_Open();
        Machine& m = app.machine();
        for (int code : {52, 52, 52, 41}) {
            Calculator::ButDown(m, KeyTable::indexOfCode(code));
            Calculator::ButUp(m, KeyTable::indexOfCode(code));
        }
    });
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [poll] {
        if (!QFileInfo::exists(General::PrefPath())) return;
        poll->stop();
        // The save's own turn, and whatever it set going, are over.
        QTimer::singleShot(2000, poll, [] {
            std::printf("resting\n");
            std::fflush(stdout);
        });
    });
    poll->start(100);
    return qapp.exec();
}

// The wall-clock time in seconds, as strace -ttt gives it.
double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void measureRest(const char* self, int seconds) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--rest-child")});
    if (!child.waitForReadyRead(60000) || !child.readAllStandardOutput().contains("resting")) {
        std::printf("rest: the calculator did not come to rest\n");
        return;
    }
    const qint64 pid = child.processId();
    std::optional<QProcess> strace;
    QTemporaryDir traces;
    const QString traceFile = traces.filePath(QStringLiteral("strace.txt"));
    if (!QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
        strace.emplace();
        strace->start(QStringLiteral("strace"),
                      {QStringLiteral("-f"), QStringLiteral("-ttt"), QStringLiteral("-o"),
                       traceFile, QStringLiteral("-p"), QString::number(pid)});
        strace->waitForStarted();
        QThread::msleep(500);  // attached
    }
    const double from = wallSeconds();
    const qint64 before = switches(pid);
    QThread::sleep(unsigned(seconds));
    const qint64 after = switches(pid);
    const double to = wallSeconds();
    // Ended while strace still traces it: the signal in the trace shows that
    // strace recorded the calculator at all.
    ::kill(pid_t(pid), SIGTERM);
    child.waitForFinished(30000);
    QString calls = QStringLiteral("; system calls not counted: strace is not installed");
    if (strace) {
        if (!strace->waitForFinished(10000)) {
            ::kill(pid_t(strace->processId()), SIGINT);
            strace->waitForFinished(10000);
        }
        QFile f(traceFile);
        const std::optional<qint64> counted = SyscallCount::inWindow(
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), from, to);
        calls = counted ? QStringLiteral(", %1 system calls").arg(*counted)
                        : QStringLiteral(
                              "; system calls not counted: strace recorded nothing of "
                              "the calculator, not even the signal that ended it");
    }
    std::printf("rest: %d s after the save, %lld wakeups (context switches)%s\n", seconds,
                after - before, qPrintable(calls));
}

constexpr char kUsage[] = "usage: qxztk_save_bench [--seconds N] [--pairs N] [--rest-seconds N]\n";

// The options, each followed by a whole number of at least 1; nothing for
// anything else (--help among them), which runs no measure.
std::optional<Options> parse(int argc, char* argv[]) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        const QByteArray name(argv[i]);
        int* option = name == "--seconds"        ? &o.seconds
                      : name == "--pairs"        ? &o.pairs
                      : name == "--rest-seconds" ? &o.restSeconds
                                                 : nullptr;
        if (!option || i + 1 >= argc) return std::nullopt;
        bool ok = false;
        const int value = QByteArray(argv[i + 1]).toInt(&ok);
        if (!ok || value < 1) return std::nullopt;
        *option = value;
    }
    return o;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && QByteArray(argv[1]) == "--rest-child") return rest(argc, argv);
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        const bool help =
            argc == 2 && (QByteArray(argv[1]) == "--help" || QByteArray(argv[1]) == "-h");
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const Options& o = *parsed;
    // The children and the runs inherit folders of this run's own.
    const BenchFolders folders;
    if (!folders.ok()) return 1;
    std::printf("load averages at the start: %s\n", qPrintable(loads()));
    measureRest(argv[0], o.restSeconds);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application qapp(argc, argv);
    FaceResources resources;
    std::printf(
        "pace: %d s runs of a loop adding to R00, 999 lines in memory, a full tape in "
        "trace mode\n",
        o.seconds);
    std::printf("%-6s %-5s %12s %14s %6s %16s\n", "pair", "save", "lines/s", "worst late ms",
                "saves", "longest save ms");
    for (int pair = 0; pair < o.pairs; ++pair) {
        for (int k = 0; k < 2; ++k) {
            const bool saving = (pair + k) % 2 == 0;
            const PaceRun r = pace(resources, saving, o.seconds);
            std::printf("%-6d %-5s %12.1f %14.1f %6d %16.1f\n", pair + 1, saving ? "on" : "off",
                        r.linesPerSecond, r.worstLateMs, r.saves, r.longestSaveMs);
            if (saving)
                std::printf("       memory saved at %s s; tape at %s s\n",
                            qPrintable(r.memorySaves.join(QStringLiteral(", "))),
                            qPrintable(r.tapeSaves.join(QStringLiteral(", "))));
            std::fflush(stdout);
        }
    }
    std::printf("load averages at the end: %s\n", qPrintable(loads()));
    return 0;
}
