#include "face/SoundFiles.h"
#include "face/FaceResources.h"
#include "support/ConfigHomeGuard.h"
#include "support/QtPrint.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SoundFiles, EachSoundIsWrittenOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FaceResources resources;
    SoundFiles files(resources, dir.path());
    const QString path = files.path(QStringLiteral("Tone3"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(dir.path()));
    EXPECT_EQ(files.path(QStringLiteral("Tone3")), path);
    EXPECT_EQ(files.writes(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), resources.Tone3());
    EXPECT_EQ(files.path(QStringLiteral("NoSuchSound")), "");
    EXPECT_EQ(files.writes(), 1);
}

// The sounds live in the user's cache folder, the same at every start, so an
// end that removes nothing (a kill) leaves nothing new behind: the next start
// writes over the same files, whole.
TEST(SoundFiles, TheResolverWritesIntoTheUsersCacheAtEveryStart) {
    const CacheHomeGuard cache;
    FaceResources resources;
    const QString folder = cache.path() + "/TVK Software/ZTK/sounds";
    EXPECT_EQ(SoundFiles::cacheFolder(), folder);
    const auto resolve = SoundFiles::resolver(resources);
    const QString click = resolve(QStringLiteral("Sound3"));
    ASSERT_FALSE(click.isEmpty());
    EXPECT_EQ(QFileInfo(click).absolutePath(), folder);
    EXPECT_EQ(resolve(QStringLiteral("Sound3")), click);
    EXPECT_NE(resolve(QStringLiteral("Sound1")), click);

    // A file left spoilt by an earlier start is written over.
    ASSERT_TRUE(TestFiles::write(click, "spoilt"));
    const auto next = SoundFiles::resolver(resources);
    EXPECT_EQ(next(QStringLiteral("Sound3")), click);
    EXPECT_EQ(TestFiles::read(click), resources.sound(QStringLiteral("Sound3")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({QStringLiteral("Sound1.wav"), QStringLiteral("Sound3.wav")}));
}
