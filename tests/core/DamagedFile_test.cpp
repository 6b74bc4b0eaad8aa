#include "core/DamagedFile.h"
#include "core/KeptCopies.h"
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
// The file itself stays where it is, for the next save to replace.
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
        ASSERT_TRUE(QFile::remove(path));  // the save that replaces it
    }
    QStringList contents;
    for (const QByteArray& bytes : folderContents(dir.path()))
        contents << QString::fromLatin1(bytes);
    contents.sort();
    EXPECT_EQ(contents, QStringList({"damaged", "long 2", "long 3", "long 4", "long 5", "long 6"}));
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
    // The newest copies, the file's own among them, and the file itself.
    EXPECT_EQ(left.size(), DamagedFile::kKept + 1);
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
        olderCopy(prefs + now.addDays(-i).toString("'.damaged-'yyyyMMdd-HHmmss"), "old",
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

// A file is kept aside however large (2 GB here, sparse on disk): the copy is
// the file itself under a second name, no byte of it written again, and the
// file stays in its place. A start that ends before it has finished removes
// the second name.
TEST(KeptCopies, ALargeFileIsKeptUnderASecondNameAndStaysInItsPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("PaperTape-ZTK.txt");
    constexpr qint64 kSize = qint64(2) << 30;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kSize));
    }
    const ino_t inode = TestFiles::inodeOf(path);
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "ended before");
        KeptCopies start;
        const QString kept = start.keepAside(path);
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_TRUE(start.keptAside(path));
        EXPECT_FALSE(start.movedAside(path));
        EXPECT_EQ(TestFiles::inodeOf(path), inode);
        EXPECT_EQ(TestFiles::inodeOf(kept), inode);
        if (finished) {
            start.keep();
            EXPECT_EQ(TestFiles::inodeOf(kept), inode);
            EXPECT_EQ(QFileInfo(kept).size(), kSize);
        } else {
            start.undo();
            EXPECT_FALSE(QFileInfo::exists(kept));
        }
        EXPECT_EQ(TestFiles::inodeOf(path), inode);
    }
}

// A link is the user's own arrangement: the file it names is copied and the
// link stays, as long as the copy is quick; a link to a larger file is moved
// aside itself, so that no save writes over that file, which stays as it is.
TEST(KeptCopies, ALinksFileIsCopiedWhenSmallElseTheLinkIsMoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath("small");
    const QString large = dir.filePath("large");
    ASSERT_TRUE(TestFiles::write(small, "damaged"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(DamagedFile::kCopyBytes + 1));
    }
    const ino_t largeInode = TestFiles::inodeOf(large);
    for (const QString& target : {small, large}) {
        SCOPED_TRACE(target.toStdString());
        const QString link = dir.filePath("Preferences-ZTK.prf");
        ASSERT_TRUE(QFile::link(target, link));
        KeptCopies start;
        const QString kept = start.keepAside(link);
        start.keep();
        ASSERT_FALSE(kept.isEmpty());
        if (target == small) {
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), small);
            EXPECT_FALSE(QFileInfo(kept).isSymLink());
            EXPECT_EQ(TestFiles::read(kept), "damaged");
            ASSERT_TRUE(QFile::remove(link));
        } else {
            EXPECT_FALSE(QFileInfo(link).isSymLink() || QFileInfo::exists(link));
            EXPECT_EQ(QFileInfo(kept).symLinkTarget(), large);
            EXPECT_EQ(TestFiles::inodeOf(large), largeInode);
        }
    }
}

// The copies of one file stay bounded in bytes as in number: the oldest go
// once the newest fill kKeptBytes. The copy just made stays, however large.
TEST(KeptCopies, TheCopiesStayBoundedInBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Preferences-ZTK.prf");
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 third = DamagedFile::kKeptBytes / 3;
    for (int day = 1; day <= 3; ++day) {
        const QString copy = path + now.addDays(-day).toString("'.damaged-'yyyyMMdd-HHmmss");
        olderCopy(copy, "", now.addDays(-day));
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(third));
        ASSERT_TRUE(file.setFileTime(now.addDays(-day), QFileDevice::FileModificationTime));
    }
    const auto copies = [&dir] {
        return QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files, QDir::Time);
    };

    // A small copy now: with it, the newest two older ones fit, the third not.
    ASSERT_TRUE(TestFiles::write(path, "damaged"));
    {
        KeptCopies start;
        const QString kept = start.keepAside(path, Reason::Damaged, now);
        start.keep();
        const QStringList left = copies();
        ASSERT_EQ(left.size(), 3);
        EXPECT_EQ(left[0], QFileInfo(kept).fileName());
        EXPECT_EQ(
            left[1],
            QFileInfo(path + now.addDays(-1).toString("'.damaged-'yyyyMMdd-HHmmss")).fileName());
    }
    // A copy of 2 GB now: every older one goes; it stays.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
    }
    KeptCopies start;
    const QString kept = start.keepAside(path, Reason::Damaged, now.addSecs(1));
    start.keep();
    EXPECT_EQ(copies(), QStringList{QFileInfo(kept).fileName()});
}
