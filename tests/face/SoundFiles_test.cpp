#include "face/SoundFiles.h"
#include "face/FaceResources.h"
#include "support/QtPrint.h"

#include <QFile>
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

TEST(SoundFiles, ResolverUsesAFolderOfItsOwn) {
    FaceResources resources;
    const auto resolve = SoundFiles::resolver(resources);
    const QString click = resolve(QStringLiteral("Sound3"));
    ASSERT_FALSE(click.isEmpty());
    EXPECT_TRUE(QFile::exists(click));
    EXPECT_EQ(resolve(QStringLiteral("Sound3")), click);
    EXPECT_NE(resolve(QStringLiteral("Sound1")), click);
}
