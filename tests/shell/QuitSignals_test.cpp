#include "shell/QuitSignals.h"
#include "core/Cell.h"
#include "core/Preferences.h"
#include "support/ConfigHomeGuard.h"
#include "support/TestMachine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The handler each signal has now.
void (*handlerOf(int signal))(int) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

}  // namespace

TEST(QuitSignals, EachSignalReachesTheEventLoopOnceListenedTo) {
    {
        QuitSignals quitSignals;
        QList<int> received;
        QObject::connect(&quitSignals, &QuitSignals::received,
                         [&received](int signal) { received << signal; });
        // A signal that comes before the application is up waits for it.
        ASSERT_EQ(::raise(SIGTERM), 0);
        QTest::qWait(20);
        EXPECT_TRUE(received.isEmpty());

        quitSignals.listen();
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
        for (int signal : {SIGINT, SIGHUP})
            ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
        EXPECT_EQ(received, QList<int>({SIGTERM, SIGINT, SIGHUP}));
    }
    // Gone, it leaves the signals to their default treatment.
    for (int signal : QuitSignals::kSignals)
        EXPECT_EQ(handlerOf(signal), SIG_DFL) << signal;
}

// The application itself, in a child process on a fresh configuration
// folder: a user types 42 and ENTER, then the signal comes. The quit
// sequence has saved the change, and the process ended by itself.
TEST(QuitSignals, TheApplicationSavesTheContinuousMemoryOnEachSignal) {
    for (int signal : QuitSignals::kSignals) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QXZTK_TEST_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qxztk-typist:42\r"));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(QXZTK_APP), {});
        ASSERT_TRUE(app.waitForStarted()) << signal;

        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains("typed") && app.state() == QProcess::Running &&
               !deadline.hasExpired()) {
            app.waitForReadyRead(500);
            out += app.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("typed")) << signal << app.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(app.processId()), signal), 0);
        ASSERT_TRUE(app.waitForFinished(60000)) << signal;
        const QByteArray errors = app.readAllStandardError();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(app.exitCode(), 0) << signal << errors.toStdString();

        const ConfigHomeGuard guard(home.path());
        QFile file(General::PrefPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << signal;
        TestMachine t;
        EXPECT_EQ(General::PrefRead(*t, t.settings, file), General::PrefReadResult::Whole)
            << signal;
        EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::X]), 42.0) << signal;
        EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::Y]), 42.0) << signal;
    }
}
