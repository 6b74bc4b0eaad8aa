#include "core/AtomicSave.h"
#include "support/FullDisk.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

AtomicSave::Outcome save(const QString& path, const QByteArray& bytes) {
    return AtomicSave::write(path,
                             [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

}  // namespace

class FullDiskSave : public ::testing::TestWithParam<FullDisk::Kind> {};

// The disk fills while the last buffered bytes go out, after every write()
// had succeeded: the save fails and the old file stays whole, with nothing
// left beside it.
TEST_P(FullDiskSave, FailsAndKeepsTheOldFile) {
    FullDisk disk(GetParam(), 4096);
    if (!disk.ready()) GTEST_SKIP() << disk.name() << " cannot be set up here";
    const QString path = QDir(disk.path()).filePath(QStringLiteral("Preferences-ZTK.prf"));
    const QByteArray old(2515, 'o');
    ASSERT_TRUE(TestFiles::write(path, old));
    ASSERT_TRUE(disk.fill());
    EXPECT_EQ(save(path, QByteArray(9000, 'n')), AtomicSave::Outcome::WriteFailed);
    EXPECT_EQ(TestFiles::read(path), old);
    QStringList files = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("filler"));
    EXPECT_EQ(files, QStringList{"Preferences-ZTK.prf"});
    // What fits is written.
    EXPECT_EQ(save(path, QByteArray(100, 's')), AtomicSave::Outcome::Written);
    EXPECT_EQ(TestFiles::read(path), QByteArray(100, 's'));
}

INSTANTIATE_TEST_SUITE_P(AtomicSave, FullDiskSave, FullDisk::bothKinds(), FullDisk::paramName);

// Only a regular file, or a link to one, is ever replaced; anything else is
// refused and left as it was.
TEST(AtomicSave, OnlyRegularFilesAndLinksToThemAreReplaced) {
    QTemporaryDir dir;
    const auto in = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::mkfifo(QFile::encodeName(in("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(in("folder")));
    ASSERT_TRUE(TestFiles::write(in("real"), "old"));
    ASSERT_TRUE(QFile::link(in("fifo"), in("to-fifo")));
    ASSERT_TRUE(QFile::link(in("folder"), in("to-folder")));
    // A device node of our own: a save that went wrong must not reach a real one.
    const bool device =
        ::mknod(QFile::encodeName(in("device")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_TRUE(QFile::link(device ? in("device") : in("fifo"), in("to-device")));
    ASSERT_TRUE(QFile::link(in("nowhere"), in("dangling")));
    ASSERT_TRUE(QFile::link(in("real"), in("to-real")));

    for (const char* refused :
         {"fifo", "folder", "to-fifo", "to-folder", "to-device", "dangling"}) {
        SCOPED_TRACE(refused);
        const QFileInfo before(in(refused));
        EXPECT_EQ(save(in(refused), "new"), AtomicSave::Outcome::CannotCreate);
        const QFileInfo after(in(refused));
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
    }
    EXPECT_EQ(TestFiles::modeOf(in("fifo")), 0600u);
    EXPECT_FALSE(QFileInfo::exists(in("nowhere")));
    if (device) {
        EXPECT_EQ(TestFiles::typeOf(in("device")), mode_t(S_IFCHR));
    }

    // A link to a regular file stays a link; the file it names is replaced.
    EXPECT_EQ(save(in("to-real"), "new"), AtomicSave::Outcome::Written);
    EXPECT_TRUE(QFileInfo(in("to-real")).isSymLink());
    EXPECT_EQ(TestFiles::read(in("real")), "new");
    EXPECT_EQ(save(in("fresh"), "new"), AtomicSave::Outcome::Written);
}

// A new file follows the user's umask; an existing one keeps its mode.
TEST(AtomicSave, ANewFileFollowsTheUmaskAndAnOldOneKeepsItsMode) {
    QTemporaryDir dir;
    struct Case {
        mode_t umask;
        mode_t before;  // 0: no file yet
        mode_t after;
    };
    const Case cases[] = {
        {022, 0, 0644}, {077, 0, 0600}, {022, 0600, 0600}, {077, 0644, 0644}, {022, 0640, 0640}};
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("file%1").arg(++n));
        SCOPED_TRACE(path.toStdString());
        if (c.before) {
            ASSERT_TRUE(TestFiles::write(path, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.before), 0);
        }
        UmaskGuard mask(c.umask);
        ASSERT_EQ(save(path, "new"), AtomicSave::Outcome::Written);
        EXPECT_EQ(TestFiles::modeOf(path), c.after);
    }
}
