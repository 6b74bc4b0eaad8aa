#include "core/DamagedFile.h"
#include "core/KeptCopies.h"
#include "support/FullDisk.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DamagedFile::Reason;

namespace {

// Every file of the folder with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents.insert(name, TestFiles::read(QDir(folder).filePath(name)));
    return contents;
}

// A copy left by an earlier start, with its own modification time.
void olderCopy(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    ASSERT_TRUE(TestFiles::write(path, bytes));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

}  // namespace

// Each reason keeps its own copies, with the newest kKept of them: a run of
// long files never pushes out the last damaged copy, nor the other way round.
// The file itself stays where it is, for the next save to write over.
TEST(KeptCopies, EachReasonKeepsItsOwnNewestCopies) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tape.txt");
    const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(TestFiles::write(path, "damaged"));
    {
        KeptCopies start;
        const QString damaged = start.keepAside(path, Reason::Damaged, when);
        EXPECT_EQ(QFileInfo(damaged).fileName(), "tape.txt.damaged-20250102-030405");
        start.keep();
    }
    for (int i = 0; i < DamagedFile::kKept + 2; ++i) {
        ASSERT_TRUE(TestFiles::write(path, "long " + QByteArray::number(i)));
        KeptCopies start;
        const QString kept = start.keepAside(path, Reason::TooLong, when);
        EXPECT_EQ(QFileInfo(kept).fileName(),
                  "tape.txt.long-20250102-030405" + (i > 0 ? "-" + QString::number(i + 1) : ""));
        start.keep();
        EXPECT_EQ(TestFiles::read(kept), "long " + QByteArray::number(i));
        EXPECT_EQ(TestFiles::read(path), "long " + QByteArray::number(i));
    }
    QStringList contents;
    for (const QByteArray& bytes : folderContents(dir.path()))
        contents << QString::fromLatin1(bytes);
    contents.sort();
    EXPECT_EQ(contents,
              QStringList({"damaged", "long 2", "long 3", "long 4", "long 5", "long 6", "long 6"}));
}

// The copies of earlier starts are named after a later time than now (the
// clock was set back, or they came from another machine) and were made
// before: the new copy stays and is the one named, and the copy that goes is
// the oldest by its own time, not by its name.
TEST(KeptCopies, TheNewCopyStaysWhateverTheOlderCopiesAreNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Preferences-ZTK.prf");
    const QDateTime now = QDateTime::currentDateTime();
    for (int day = 1; day <= DamagedFile::kKept; ++day) {
        // The later the name, the older the copy.
        const QString name = QStringLiteral("Preferences-ZTK.prf.damaged-209901%1-120000")
                                 .arg(day, 2, 10, QLatin1Char('0'));
        olderCopy(dir.filePath(name), "day " + QByteArray::number(day), now.addDays(-day));
    }
    ASSERT_TRUE(TestFiles::write(path, "damaged now"));

    KeptCopies start;
    const QString kept = start.keepAside(path, Reason::Damaged, now);
    start.keep();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(TestFiles::read(kept), "damaged now");
    const QMap<QString, QByteArray> left = folderContents(dir.path());
    EXPECT_EQ(left.size(), DamagedFile::kKept + 1);  // the file itself and the newest copies
    EXPECT_EQ(left.value("Preferences-ZTK.prf"), "damaged now");
    EXPECT_FALSE(left.contains("Preferences-ZTK.prf.damaged-20990105-120000"));
    EXPECT_EQ(left.value("Preferences-ZTK.prf.damaged-20990101-120000"), "day 1");
}

// A start that ends before it has finished changes no file: the copies it
// made go again, and no older copy was pruned for them.
TEST(KeptCopies, AStartThatDoesNotFinishChangesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime now = QDateTime::currentDateTime();
    const QString prefs = dir.filePath("Preferences-ZTK.prf");
    const QString tape = dir.filePath("PaperTape-ZTK.txt");
    ASSERT_TRUE(TestFiles::write(prefs, "damaged"));
    ASSERT_TRUE(TestFiles::write(tape, "long"));
    for (int i = 1; i <= DamagedFile::kKept; ++i)
        olderCopy(prefs + now.addDays(-i).toString(".damaged-yyyyMMdd-HHmmss"), "old",
                  now.addDays(-i));
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    KeptCopies start;
    const QString keptPrefs = start.keepAside(prefs);
    const QString keptTape = start.keepAside(tape, Reason::TooLong);
    EXPECT_EQ(TestFiles::read(keptPrefs), "damaged");
    EXPECT_EQ(TestFiles::read(keptTape), "long");
    start.undo();
    EXPECT_EQ(folderContents(dir.path()), before);
    start.keep();  // nothing is left to keep
    EXPECT_EQ(folderContents(dir.path()), before);
}

// With no room for a copy, the file itself is moved aside, which needs none:
// a start that finishes leaves it there, one that does not puts it back.
TEST(KeptCopies, AFileThatCannotBeCopiedIsMovedAsideAndBackAgain) {
    FullDisk disk(FullDisk::Kind::SizeLimit, 64);
    if (!disk.ready()) GTEST_SKIP() << disk.name() << " cannot be set up here";
    const QString path = disk.path() + "/PaperTape-ZTK.txt";
    const QByteArray bytes(4096, 'x');
    ASSERT_TRUE(TestFiles::write(path, bytes));
    ASSERT_TRUE(disk.fill());
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "ended before");
        KeptCopies start;
        const QString kept = start.keepAside(path);
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(TestFiles::read(kept), bytes);
        if (finished) {
            start.keep();
            EXPECT_EQ(TestFiles::read(kept), bytes);
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            start.undo();
            EXPECT_EQ(TestFiles::read(path), bytes);
            EXPECT_FALSE(QFileInfo::exists(kept));
        }
    }
}
