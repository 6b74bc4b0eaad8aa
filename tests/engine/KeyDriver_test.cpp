#include "qxztk-drive/KeyDriver.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "support/KeyScript.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString drive(const QString& script) {
    CLocaleGuard locale;
    KeyDriver driver;
    return runScript(driver, script);
}

// Every script in the data folder with the output beside it.
TEST(KeyDriver, GoldenScripts) {
    const QDir dir(QStringLiteral(QXZTK_TEST_DATA "/drive"));
    const QStringList scripts = dir.entryList({QStringLiteral("*.drive")}, QDir::Files);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        const QString expectedPath = dir.filePath(QFileInfo(name).completeBaseName() + ".expected");
        ASSERT_TRUE(QFile::exists(expectedPath));
        EXPECT_EQ(drive(readScriptFile(dir.filePath(name))), readScriptFile(expectedPath));
    }
}

TEST(KeyDriver, BadCommandsPrintAnErrorAndTheDriverGoesOn) {
    const QString out =
        drive(QStringLiteral("frobnicate 3\nkey 99\nwait soon\nkeys\n  # note\n"
                             "sf 56\nkey 72 # one\nlist\n"));
    EXPECT_EQ(out, QStringLiteral("error: unknown command: frobnicate\n"
                                  "error: key: no key has the code 99\n"
                                  "error: wait: not a number of milliseconds: soon\n"
                                  "error: keys: no key code\n"
                                  "error: sf: no flag 56\n"));
}

TEST(KeyDriver, RunReturnsAtOnceWhenNoProgramRuns) {
    CLocaleGuard locale;
    KeyDriver driver;
    driver.runPrograms();
    EXPECT_EQ(driver.clock().nowMs(), 0);
    driver.machine().sim.bRun = true;  // a run that never ends by itself
    driver.runPrograms(5000);
    EXPECT_LE(driver.clock().nowMs(), 5000);
}

TEST(KeyDriver, KeyCodesAndTypedKeysAddUp) {
    const QString keyed = drive(QStringLiteral("keys 72 41 73 61\nshow\n"));
    const QString typed = drive(QStringLiteral("type 1\\r2+\nshow\n"));
    EXPECT_TRUE(keyed.startsWith(QStringLiteral("display=| 3.0000     |\nX=r|+3.000000000E+00\n")))
        << keyed.toStdString();
    EXPECT_EQ(typed, keyed);
}

}  // namespace
