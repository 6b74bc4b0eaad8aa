#include "core/Cell.h"
#include "core/KeyEquivalences.h"
#include "core/Preferences.h"
#include "support/ConfigHomeGuard.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// The application itself, in a child process, with a program in its memory
// that jumps back to a script line that fails at every pass (an endless loop
// stopped by the script's budget). The user presses R/S, waits for the error
// box and presses Return: the box's default button stops the program, and
// the calculator takes keys again (7 ENTER). The script counts its passes in
// R00, so a box that let the run go on shows there.
TEST(ScriptErrorBox, ReturnAtTheBoxStopsTheRunningProgram) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        const ConfigHomeGuard guard(home.path());
        TestMachine t;
        General::DefaultKeyboard(*t);  // as a start does: R is R/S
        addCurrentProgram(
            *t,
            {QStringLiteral("LBL\"SB\""), QStringLiteral("ROM RB:MR(0) = MR(0) + 1\rDO\rLOOP"),
             QStringLiteral("GTO\"SB\"")},
            0);
        ASSERT_TRUE(General::PrefSave(*t, t.settings));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QXZTK_TEST_PLUGINS));
    // R/S, the box, Return at it, then 7 ENTER on the calculator.
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qxztk-typist:R~\r7\r"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(QXZTK_APP), {});
    ASSERT_TRUE(app.waitForStarted());

    QByteArray out;
    const QDeadlineTimer deadline(90000);
    while (!out.contains("typed") && app.state() == QProcess::Running && !deadline.hasExpired()) {
        app.waitForReadyRead(500);
        out += app.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("typed")) << app.readAllStandardError().toStdString();
    // Time for a box that would come back after the last one was closed.
    app.waitForFinished(1500);
    ASSERT_EQ(app.state(), QProcess::Running);
    ASSERT_EQ(::kill(pid_t(app.processId()), SIGTERM), 0);
    const bool ended = app.waitForFinished(30000);
    if (!ended) {
        app.kill();
        app.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still open: a box of the script line holds the application";
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    const ConfigHomeGuard guard(home.path());
    QFile file(General::PrefPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TestMachine t;
    ASSERT_EQ(General::PrefRead(*t, t.settings, file), General::PrefReadResult::Whole);
    EXPECT_EQ(Cell::value(t->calc.MREG[0]), 1.0);  // one pass, one box
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::X]), 7.0);
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::Y]), 7.0);
}
