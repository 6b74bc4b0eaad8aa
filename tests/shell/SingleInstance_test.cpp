#include "shell/SingleInstance.h"
#include "core/Cell.h"
#include "shell/ChildApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Two starts on one configuration folder (a double click on the icon, twice)
// must not run two calculators, of which the one that quits last would
// overwrite the other's memory. The tests run the application itself.

namespace {

QString lockIn(const QString& home) {
    const ConfigHomeGuard guard(home);
    return QFileInfo(General::PrefPath()).absolutePath() + QLatin1Char('/') +
           QLatin1String(SingleInstance::kLockName);
}

// The first calculator's memory survives a second start, which never shows a
// window (its typist would type 7); a start on another folder runs beside it.
TEST(SingleInstance, ASecondStartOnTheSameFolderEndsAndTheFirstKeepsItsMemory) {
    QTemporaryDir home;
    QTemporaryDir other;
    ASSERT_TRUE(home.isValid() && other.isValid());
    ChildApp first(home.path(), QStringLiteral("42\r"));
    ASSERT_TRUE(first.typed()) << first.errors().toStdString();

    QElapsedTimer clock;
    clock.start();
    ChildApp second(home.path(), QStringLiteral("7\r"));
    EXPECT_TRUE(second.endsWithin(5000))
        << clock.elapsed() << " ms " << second.errors().toStdString();
    EXPECT_FALSE(second.waitFor("typed", 0));

    ChildApp beside(other.path(), QStringLiteral("5\r"));
    EXPECT_TRUE(beside.typed()) << beside.errors().toStdString();

    ASSERT_EQ(first.process.state(), QProcess::Running);
    ASSERT_TRUE(first.signal(SIGTERM));
    EXPECT_TRUE(first.endsWithin(60000)) << first.errors().toStdString();
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::X]), 42.0);
    // The lock goes with the calculator that held it.
    EXPECT_FALSE(QFileInfo::exists(lockIn(home.path())));

    ASSERT_TRUE(beside.signal(SIGTERM));
    EXPECT_TRUE(beside.endsWithin(60000)) << beside.errors().toStdString();
    const auto besideSaved = savedMachine(other.path());
    ASSERT_TRUE(besideSaved);
    EXPECT_EQ(Cell::value((**besideSaved).calc.Stack[VarsCalculator::X]), 5.0);
}

// A calculator killed outright leaves its lock behind; the next start takes
// it over and runs.
TEST(SingleInstance, ALockLeftByACrashDoesNotBlockTheNextStart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        ChildApp crashed(home.path(), QStringLiteral("42\r"));
        ASSERT_TRUE(crashed.typed()) << crashed.errors().toStdString();
        ASSERT_TRUE(crashed.signal(SIGKILL));
        ASSERT_TRUE(crashed.process.waitForFinished(60000));
    }
    ASSERT_TRUE(QFileInfo::exists(lockIn(home.path())));

    ChildApp next(home.path(), QStringLiteral("7\r"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    ASSERT_TRUE(next.signal(SIGTERM));
    EXPECT_TRUE(next.endsWithin(60000)) << next.errors().toStdString();
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::X]), 7.0);
}

}  // namespace
