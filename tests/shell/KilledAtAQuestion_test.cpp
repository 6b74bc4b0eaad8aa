#include "core/Cell.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "printer/model/TapeFile.h"
#include "shell/ChildApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// The application itself, killed outright (SIGKILL: nothing of it runs
// after) while one of its questions stands; the next start finds the user's
// data, or says where it is.

namespace {

// Kills the child and waits until it has gone.
void killOutright(ChildApp& app) {
    ASSERT_TRUE(app.signal(SIGKILL));
    ASSERT_TRUE(app.process.waitForFinished(kChildGuardMs));
}

// The names of the files in the folder of path that begin with its name and
// mark.
QStringList copiesOf(const QString& path, const QString& mark) {
    const QFileInfo info(path);
    return info.absoluteDir().entryList({info.fileName() + mark + QLatin1Char('*')}, QDir::Files);
}

}  // namespace

// The start's message about a damaged file stands: a preferences file cut
// inside its records after the memory (7 in R05), or a tape file cut inside
// its last row ("5.0" left of "5.0000"). Killed then, the start leaves the
// file where it was, beside the copy the message named. The next start
// finds it, says so again, and loads what it holds; its quit replaces it,
// and every copy holds the file as it was.
TEST(KilledAtAQuestion, TheStartsMessageAboutADamagedFile) {
    QByteArray preferences;
    {
        TestMachine source;
        source->calc.MREG[5] = Cell::number(7);
        preferences = General::PrefImage(*source, source.settings).chopped(1);
        ASSERT_FALSE(preferences.isEmpty());
    }
    const struct {
        const char* name;
        QString (*path)();
        QByteArray bytes;
        QByteArray box;
    } cases[] = {
        {"the preferences", &General::PrefPath, preferences,
         "box: The preferences file could not be read to its end."},
        {"the tape", &TapeFile::automaticPath,
         "QX-ZTK Paper Tape\nd\nNumber of Lines =\t1Lines\n12.5\tSTO 05\nx\t5.0",
         "box: The paper tape file could not be read. It was kept as:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString path = pathIn(home.path(), c.path);
        ASSERT_TRUE(TestFiles::write(path, c.bytes));
        {
            ChildApp app(home.path(), QStringLiteral("{box}"));
            ASSERT_TRUE(app.waitFor(c.box)) << app.out.data() << app.errors().toStdString();
            killOutright(app);
        }
        EXPECT_EQ(TestFiles::read(path), c.bytes);
        const QStringList killed = copiesOf(path, QStringLiteral(".damaged-"));
        ASSERT_EQ(killed.size(), 1);

        // The quit may end the process before the script's end is written.
        ChildApp next(home.path(), QStringLiteral("{box}{Return}{menu:File/Quit}"));
        ASSERT_TRUE(next.waitFor(c.box)) << next.out.data() << next.errors().toStdString();
        next.process.waitForFinished(kChildGuardMs);
        EXPECT_EQ(next.process.exitCode(), 0) << next.errors().toStdString();
        EXPECT_NE(TestFiles::read(path), c.bytes);
        const QStringList copies = copiesOf(path, QStringLiteral(".damaged-"));
        EXPECT_EQ(copies.size(), 2);
        for (const QString& copy : copies)
            EXPECT_EQ(TestFiles::read(QFileInfo(path).absoluteDir().filePath(copy)), c.bytes);
        if (c.path == &General::PrefPath) {
            const auto saved = savedMachine(home.path());
            ASSERT_TRUE(saved);
            EXPECT_EQ(Cell::value((**saved).calc.MREG[5]), 7.0);
        }
    }
}

// The quit could not write the preferences file (a folder stands in its
// place), kept the memory as a memory file beside it and asks whether to go
// on, which says where. Killed while the question stands, it leaves that
// file named for the next start, which says where the memory went; the
// file holds what was typed.
TEST(KilledAtAQuestion, TheQuitsQuestion) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = pathIn(home.path(), &General::PrefPath);
    ASSERT_TRUE(QDir().mkpath(path));
    {
        ChildApp app(home.path(),
                     QStringLiteral("{box}{Return}12.5\r{menu:File/Quit}{box}{Return}{box}"));
        ASSERT_TRUE(app.waitFor("Continue closing the application ?"))
            << app.out.data() << app.errors().toStdString();
        EXPECT_TRUE(app.out.contains("Unsaved Memory ")) << app.out.data();
        killOutright(app);
    }
    ASSERT_TRUE(QDir(path).removeRecursively());
    ChildApp next(home.path(), QStringLiteral("{box}"));
    ASSERT_TRUE(next.waitFor("box: ")) << next.errors().toStdString();
    ASSERT_TRUE(next.typed());
    const QRegularExpressionMatch kept =
        QRegularExpression(QStringLiteral(" \\| ([^|]*/Unsaved Memory [^|]*\\.mzt)"))
            .match(QString::fromUtf8(next.out));
    ASSERT_TRUE(kept.hasMatch()) << next.out.data();
    TestMachine loaded;
    ASSERT_TRUE(General::LoadMemFile(*loaded, kept.captured(1).trimmed()));
    EXPECT_EQ(Cell::value(loaded->calc.Stack[VarsCalculator::X]), 12.5);
}
