#pragma once

#include "core/Machine.h"
#include "core/Preferences.h"
#include "support/ConfigHomeGuard.h"
#include "support/TestMachine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

// How long a test waits for what a child process is to do before it takes
// the wait for a hang. A wait ends at the event it waits for, so this only
// bounds a test that would never end: it is long enough for a machine at
// any load (a save whose disk is busy, a start that shares the cores with a
// whole test run), and no test asserts that anything happens within a time.
inline constexpr int kChildGuardMs = 300000;

// The application itself as a child process on a configuration folder the
// test gives it (XDG_CONFIG_HOME, and XDG_DATA_HOME and XDG_CACHE_HOME under
// it; none of them when home is empty, so that the user's folders are those
// under HOME), with the typist plugin working through a script (see
// typist/TypistPlugin.cpp) like a user at the keyboard, and with any more
// variables the test sets: on the offscreen platform unless they name
// another. The process is killed if the test leaves it running.
class ChildApp {
  public:
    explicit ChildApp(const QString& home, const QString& script = {},
                      const QProcessEnvironment& more = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(more);
        if (home.isEmpty()) {
            for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
                env.remove(QString::fromLatin1(variable));
        } else {
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
            env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        }
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QXZTK_TEST_PLUGINS));
        if (!script.isEmpty())
            env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"),
                       QStringLiteral("qxztk-typist:") + script);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QXZTK_APP), {});
    }
    ~ChildApp() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    ChildApp(const ChildApp&) = delete;
    ChildApp& operator=(const ChildApp&) = delete;

    // Reads standard output until it holds text or the process ends.
    bool waitFor(const QByteArray& text, int ms = kChildGuardMs) {
        const QDeadlineTimer deadline(ms);
        while (!out.contains(text) && process.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        out += process.readAllStandardOutput();
        return out.contains(text);
    }
    bool typed() { return waitFor("typed\n"); }
    bool signal(int number) { return ::kill(pid_t(process.processId()), number) == 0; }
    // Ended by itself with status 0 within ms; what it wrote on standard
    // output is in out then.
    bool endsWithin(int ms = kChildGuardMs) {
        const bool ended = process.waitForFinished(ms);
        out += process.readAllStandardOutput();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QString errors() { return QString::fromLocal8Bit(process.readAllStandardError()); }

    QProcess process;
    QByteArray out;
};

// Where path (General::PrefPath, TapeFile::automaticPath) puts its file
// with the configuration folder in home.
inline QString pathIn(const QString& home, QString (*path)()) {
    const ConfigHomeGuard guard(home);
    return path();
}

// The machine as the preferences file in home holds it; none when it could
// not be read whole.
inline std::unique_ptr<TestMachine> savedMachine(const QString& home) {
    const ConfigHomeGuard guard(home);
    QFile file(General::PrefPath());
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto t = std::make_unique<TestMachine>();
    if (General::PrefRead(**t, t->settings, file) != General::PrefReadResult::Whole) return nullptr;
    return t;
}

// The machine as the preferences file in home holds it once it satisfies
// holds, waited for up to ms while the continuous save writes it; the last
// one read (or none) when it never does.
inline std::unique_ptr<TestMachine> savedMachineOnce(
    const QString& home, const std::function<bool(const TestMachine&)>& holds,
    int ms = kChildGuardMs) {
    const QDeadlineTimer deadline(ms);
    std::unique_ptr<TestMachine> saved;
    while (!deadline.hasExpired()) {
        saved = savedMachine(home);
        if (saved && holds(*saved)) break;
        QTest::qWait(100);
    }
    return saved;
}

// The files of the configuration folder in home with their bytes, but for
// the lock that a running calculator holds.
inline QMap<QString, QByteArray> configFiles(const QString& home) {
    const ConfigHomeGuard guard(home);
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    QMap<QString, QByteArray> files;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.endsWith(QLatin1String(".lock"))) continue;
        QFile file(folder.filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

// The files under home whose names match pattern, in any folder.
inline QStringList filesUnder(const QString& home, const QString& pattern) {
    QStringList found;
    QDirIterator it(home, {pattern}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}
