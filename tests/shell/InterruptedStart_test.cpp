#include "core/Preferences.h"
#include "printer/model/TapeFile.h"
#include "shell/ChildApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray longTape() {
    const int rows = TapeModel::kMaxRows + 5;
    QByteArray bytes = "QX-ZTK Paper Tape\nsome day / some time\nNumber of Lines =\t" +
                       QByteArray::number(rows - 1) + "Lines\n";
    for (int i = 0; i < rows; ++i)
        bytes += QByteArray::number(i) + "\tX=" + QByteArray::number(i) + "\n";
    return bytes;
}

}  // namespace

// A logout comes while the start's first message is open: the start ends
// changing no file, so the next start finds the file as it was and tells the
// user again. Once a start has finished, the quit writes the file afresh and
// the copy that the message named holds the file as it was.
TEST(InterruptedStart, ASignalDuringTheFirstMessageLeavesTheFileForTheNextStart) {
    struct Case {
        const char* name;
        QString (*path)();
        QByteArray bytes;
        QByteArray firstBox;
        QString script;  // the finished start's answers
        const char* copies;
    };
    const Case cases[] = {
        {"a tape longer than the roll", &TapeFile::automaticPath, longTape(),
         "box: PaperTape-ZTK.txt holds 100005 rows", QStringLiteral("{box}{Return}"),
         "PaperTape-ZTK.txt.long-*"},
        {"damaged preferences", &General::PrefPath, QByteArray("\x06ZTK1.0 and then nothing"),
         "box: Can't Load preferences !", QStringLiteral("{box}{Return}"),
         "Preferences-ZTK.prf.damaged-*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString path = pathIn(home.path(), c.path);
        ASSERT_TRUE(TestFiles::write(path, c.bytes));
        const QMap<QString, QByteArray> before = configFiles(home.path());

        for (int start = 0; start < 2; ++start) {
            ChildApp app(home.path(), QStringLiteral("{box}"));
            ASSERT_TRUE(app.typed()) << app.errors().toStdString();
            EXPECT_TRUE(app.out.contains(c.firstBox)) << app.out.data();
            ASSERT_TRUE(app.signal(SIGTERM));
            EXPECT_TRUE(app.endsWithin(60000)) << app.errors().toStdString();
            EXPECT_EQ(configFiles(home.path()), before) << start;
        }

        // The quit may end the process before the script's end is written.
        ChildApp finished(home.path(), c.script + QStringLiteral("{menu:File/Quit}"));
        finished.waitFor("typed\n");
        finished.process.waitForFinished(60000);
        ASSERT_EQ(finished.process.state(), QProcess::NotRunning);
        EXPECT_EQ(finished.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(finished.process.exitCode(), 0) << finished.errors().toStdString();
        EXPECT_TRUE(finished.out.contains(c.firstBox)) << finished.out.data();
        const QDir folder = QFileInfo(path).absoluteDir();
        const QStringList copies = folder.entryList({QString::fromLatin1(c.copies)}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(finished.out.contains(copies[0].toUtf8())) << finished.out.data();
        EXPECT_EQ(TestFiles::read(folder.filePath(copies[0])), c.bytes);
        EXPECT_NE(TestFiles::read(path), c.bytes);
        // Both files the quit wrote read whole: the next start says nothing.
        EXPECT_TRUE(savedMachine(home.path()));
        QFile tape(folder.filePath(QString::fromLatin1(TapeFile::kAutoName)));
        ASSERT_TRUE(tape.open(QIODevice::ReadOnly));
        const TapeFile::Contents contents = TapeFile::read(tape);
        EXPECT_FALSE(contents.damaged);
        EXPECT_EQ(contents.leftOut, 0);
    }
}
