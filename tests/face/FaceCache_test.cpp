#include "face/FaceCache.h"
#include "controls/FittedMenuBar.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// One start of a face in a normal host window, its pictures kept in `file`:
// what the window showed, every key's pressed picture, and what its cache
// did, taken once the face is on screen and the start's cache closed. With a
// menu bar, also the picture of the bar that its first frame took from the
// cache, if any, and the bar as it paints itself at the end.
struct Start {
    FaceResources resources;
    TestMachine t;
    std::unique_ptr<HostManager> hosts;
    QImage window;
    std::vector<QImage> pressed;
    std::optional<QImage> barServed;
    QImage bar;

    explicit Start(const QString& file, const QString& family = QString(), bool withBar = false) {
        resources.faceCache().setFile(file);
        t->sim.Scale = 100;
        if (!family.isEmpty()) t.settings.FontType = family;
        hosts = std::make_unique<HostManager>(*t, t.settings, resources, [] { return false; });
        if (withBar)
            QObject::connect(hosts.get(), &HostManager::hostCreated, [](HostWindow* host) {
                auto* bar = new FittedMenuBar;
                for (const char* title :
                     {"File", "Edit", "Format", "Programs", "Overlays", "Modules", "View"})
                    bar->addMenu(new QMenu(QString::fromLatin1(title), bar));
                host->setMenuBar(bar);
            });
        hosts->open();
        auto* fitted = qobject_cast<FittedMenuBar*>(hosts->WApp()->menuBar());
        if (fitted && fitted->keptPicture)
            fitted->keptPicture = [this, kept = fitted->keptPicture](const QString& look) {
                barServed = kept(look);
                return barServed;
            };
        EXPECT_TRUE(QTest::qWaitForWindowExposed(hosts->WApp()));
        // What the face leaves for after its first frame: the keys' pressed
        // pictures, and the cache's close.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !resources.faceCache().serving() && !hosts->Calc()->Bu(0)->ImageDown().isNull();
        }));
        window = hosts->WApp()->grab().toImage();
        for (int i = 0; i < 39; ++i)
            pressed.push_back(hosts->Calc()->Bu(i)->ImageDown().toImage());
        if (fitted)
            bar = fitted->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const FaceCache& cache() { return resources.faceCache(); }
};

struct FaceCacheTest : ::testing::Test {
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("cache/Face.cache")); }
};

}  // namespace

// A face drawn from the cache is the face drawn fresh, pixel for pixel; the
// start that drew it kept its pictures, and the next one draws none.
TEST_F(FaceCacheTest, AFaceFromTheCacheEqualsAFaceDrawnFresh) {
    Start fresh(QString{});
    Start first(file());
    EXPECT_EQ(first.cache().lastRead(), FaceCache::Read::Missing);
    EXPECT_GT(first.cache().drawn(), 0);
    ASSERT_TRUE(QFile::exists(file()));
    Start second(file());
    EXPECT_EQ(second.cache().lastRead(), FaceCache::Read::Whole);
    EXPECT_EQ(second.cache().drawn(), 0);
    EXPECT_GT(second.cache().served(), 100);
    EXPECT_TRUE(second.window == fresh.window);
    EXPECT_TRUE(first.window == fresh.window);
    for (int i = 0; i < 39; ++i)
        EXPECT_TRUE(second.pressed[size_t(i)] == fresh.pressed[size_t(i)]) << "key " << i;
}

// A cache file that is damaged, truncated, longer than it says, of another
// key or no file at all serves nothing: the face is drawn as fresh, and the
// file is written anew for the next start (what is no file is left as it is).
TEST_F(FaceCacheTest, ACacheThatCannotBeTrustedIsDrawnAnewAndRewritten) {
    const QImage fresh = Start(QString{}).window;
    { const Start first(file()); }
    QFile original(file());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray good = original.readAll();
    original.close();
    const auto replaceWith = [&](const QByteArray& bytes) {
        QFile::remove(file());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);
    const struct {
        const char* name;
        std::function<void()> damage;
        FaceCache::Read read;
        bool rewritten;
    } cases[] = {
        {"a changed byte", [&] { replaceWith(flipped); }, FaceCache::Read::Damaged, true},
        {"truncated", [&] { replaceWith(good.left(good.size() - 1000)); }, FaceCache::Read::Damaged,
         true},
        {"longer", [&] { replaceWith(good + QByteArray(16, 'x')); }, FaceCache::Read::Damaged,
         true},
        {"empty", [&] { replaceWith({}); }, FaceCache::Read::Damaged, true},
        {"another key", [&] { const Start other(file(), QStringLiteral("Another Family")); },
         FaceCache::Read::OtherKey, true},
        {"a pipe",
         [&] {
             QFile::remove(file());
             ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
         },
         FaceCache::Read::Damaged, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        Start start(file());
        EXPECT_EQ(start.cache().lastRead(), c.read);
        EXPECT_EQ(start.cache().served(), 0);
        EXPECT_TRUE(start.window == fresh);
        if (c.rewritten) {
            Start next(file());
            EXPECT_EQ(next.cache().lastRead(), FaceCache::Read::Whole);
            EXPECT_EQ(next.cache().drawn(), 0);
            EXPECT_TRUE(next.window == fresh);
        }
    }
}

// A menu bar held at a height the start was told (the last start's) that
// comes out at another once it measures its titles gets its room: the face
// moves to just below it, and the window fits both.
TEST_F(FaceCacheTest, AHeldMenuBarThatComesOutOtherwiseGetsItsRoom) {
    FaceResources resources;
    TestMachine t;
    HostManager hosts(*t, t.settings, resources, [] { return false; });
    QObject::connect(&hosts, &HostManager::hostCreated, [](HostWindow* host) {
        auto* bar = new FittedMenuBar;
        for (const char* title : {"File", "Edit", "View"})
            bar->addMenu(new QMenu(QString::fromLatin1(title), bar));
        bar->holdHeight(60);
        host->setMenuBar(bar);
    });
    hosts.open();
    HostWindow* host = hosts.WApp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    auto* bar = static_cast<FittedMenuBar*>(host->menuBar());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->held(); }));
    const int height = bar->sizeHint().height();
    ASSERT_NE(height, 60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hosts.Calc()->y() == height; }));
    EXPECT_EQ(host->height(), height + hosts.Calc()->height());
}

// A new build of the program that draws its pictures otherwise shows its own,
// also when its file has the old one's size and time (a package store sets
// every file's time alike); a rebuild of the same code keeps the pictures.
TEST_F(FaceCacheTest, ABuildThatDrawsOtherwiseDrawsAnewThoughItsFileLooksTheSame) {
    const QString bin = dir.filePath(QStringLiteral("bin/"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QStringList builds{QStringLiteral("same"), QStringLiteral("again"),
                             QStringLiteral("other")};
    qint64 size = 0;
    for (const QString& build : builds) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QXZTK_FACE_CACHE_BUILDS) + build, bin + build));
        size = std::max(size, QFileInfo(bin + build).size());
    }
    // Every copy the same size (bytes after a program's end are never read)
    // and the same time.
    const QDateTime stamp(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (const QString& build : builds) {
        QFile f(bin + build);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(size));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const auto start = [&](const QString& build) {
        QProcess p;
        p.start(bin + build, {file()});
        EXPECT_TRUE(p.waitForFinished(30000)) << qPrintable(build);
        EXPECT_EQ(p.exitCode(), 0) << qPrintable(build);
        return p.readAllStandardOutput().trimmed().toStdString();
    };
    EXPECT_EQ(start(builds[0]), "none");
    EXPECT_EQ(start(builds[1]), "own");
    EXPECT_EQ(start(builds[2]), "none");
    EXPECT_EQ(start(builds[2]), "own");
    EXPECT_EQ(start(builds[0]), "none");
}

// The menu bar's first frame at a start after the first is the picture the
// bar painted then, kept with the face's: its titles, as they fit, are drawn
// without a font being loaded for it, pixel for pixel as the bar paints them.
TEST_F(FaceCacheTest, TheMenuBarsFirstFrameIsItsPictureFromTheLastStart) {
    Start fresh(QString{}, QString{}, true);
    Start first(file(), QString{}, true);
    EXPECT_FALSE(first.barServed);
    Start second(file(), QString{}, true);
    ASSERT_TRUE(second.barServed);
    EXPECT_TRUE(*second.barServed == fresh.bar);
    EXPECT_TRUE(second.bar == fresh.bar);
    EXPECT_TRUE(second.window == fresh.window);
    // Nothing was drawn: the file stays as the first start wrote it.
    EXPECT_EQ(second.cache().drawn(), 0);
}
