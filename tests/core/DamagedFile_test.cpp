#include "core/DamagedFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Each reason keeps its own copies, with the newest kKept of them: a run of
// long files never pushes out the last damaged copy, nor the other way round.
TEST(DamagedFile, EachReasonKeepsItsOwnNewestCopies) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tape.txt");
    const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(TestFiles::write(path, "damaged"));
    const QString damaged = DamagedFile::keepAside(path, when);
    EXPECT_EQ(QFileInfo(damaged).fileName(), "tape.txt.damaged-20250102-030405");
    for (int i = 0; i < DamagedFile::kKept + 2; ++i) {
        ASSERT_TRUE(TestFiles::write(path, "long " + QByteArray::number(i)));
        const QString kept = DamagedFile::keepAside(path, when, DamagedFile::Reason::TooLong);
        EXPECT_EQ(QFileInfo(kept).fileName(),
                  "tape.txt.long-20250102-030405" + (i > 0 ? "-" + QString::number(i + 1) : ""));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QStringList contents;
    for (const QString& name : names)
        contents << QString::fromLatin1(TestFiles::read(dir.filePath(name)));
    EXPECT_EQ(contents, QStringList({"damaged", "long 2", "long 3", "long 4", "long 5", "long 6"}));
}
