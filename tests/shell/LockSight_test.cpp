#include "shell/LockSight.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <future>

namespace {

using Kind = LockSight::Kind;
using Step = LockSight::Step;

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Written an hour ago: no writer is still at it.
bool age(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
}

// LockSight::at() in a thread of its own, so that a look that blocks fails
// the test instead of hanging it; a FIFO it blocks on is opened for writing
// to let it go.
LockSight lookWithin(const QString& path, bool* blocked) {
    auto look = std::async(std::launch::async, [path] { return LockSight::at(path); });
    *blocked = look.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    if (*blocked) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return look.get();
}

}  // namespace

// What a start finds, made the way the user's folder may hold it. Nothing but
// a regular file is opened, a link is not followed, and a lock is read for its
// process and host.
TEST(LockSight, SeesWhatStandsWhereTheLockGoes) {
    const QString here = QSysInfo::machineHostName();
    struct Row {
        const char* name;
        std::function<bool(const QString& path, const QString& dir)> make;
        Kind kind;
        qint64 pid;
        QString host;
    };
    const Row rows[] = {
        {"nothing", [](const QString&, const QString&) { return true; }, Kind::None, 0, {}},
        {"a lock of this host",
         [&](const QString& p, const QString&) {
             return write(p, "4242\nqxztk\n" + here.toUtf8() + "\nid\nboot\n");
         },
         Kind::Lock, 4242, here},
        {"a lock of another host",
         [](const QString& p, const QString&) { return write(p, "17\nqxztk\nfar.example\n"); },
         Kind::Lock, 17, QStringLiteral("far.example")},
        {"an empty file",
         [](const QString& p, const QString&) { return write(p, {}); },
         Kind::Garbled,
         0,
         {}},
        {"a file cut short",
         [](const QString& p, const QString&) { return write(p, "4242\nqxztk"); },
         Kind::Garbled,
         0,
         {}},
        {"a file that names no process",
         [](const QString& p, const QString&) { return write(p, "none\nqxztk\nhost\n"); },
         Kind::Garbled,
         0,
         {}},
        {"a folder",
         [](const QString& p, const QString&) { return QDir().mkdir(p); },
         Kind::Directory,
         0,
         {}},
        {"a FIFO",
         [](const QString& p, const QString&) {
             return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
         },
         Kind::Other,
         0,
         {}},
        {"a link to a lock",
         [&](const QString& p, const QString& dir) {
             const QString target = dir + QStringLiteral("/target");
             return write(target, "4242\nqxztk\n" + here.toUtf8() + "\n") && QFile::link(target, p);
         },
         Kind::Other,
         0,
         {}},
        {"a link to a FIFO",
         [](const QString& p, const QString& dir) {
             const QString target = dir + QStringLiteral("/fifo");
             return ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0 &&
                    QFile::link(target, p);
         },
         Kind::Other,
         0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Preferences-ZTK.lock"));
        ASSERT_TRUE(row.make(path, dir.path()));
        bool blocked = false;
        const LockSight sight = lookWithin(path, &blocked);
        EXPECT_FALSE(blocked);
        EXPECT_EQ(sight.kind, row.kind);
        EXPECT_EQ(sight.pid, row.pid);
        EXPECT_EQ(sight.host, row.host);
        EXPECT_FALSE(sight.held);
    }
}

// A running calculator keeps its lock flock()ed from the moment it makes it,
// before it has written a word into it: that, not its words, shows it lives.
TEST(LockSight, ALockInUseIsSeenHeldAndAFileJustWrittenIsFresh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Preferences-ZTK.lock"));
    {
        QLockFile lock(path);
        ASSERT_TRUE(lock.tryLock(0));
        const LockSight sight = LockSight::at(path);
        EXPECT_EQ(sight.kind, Kind::Lock);
        EXPECT_EQ(sight.pid, QCoreApplication::applicationPid());
        EXPECT_TRUE(sight.held);
    }
    ASSERT_TRUE(write(path, {}));
    EXPECT_LT(LockSight::at(path).ageMs, LockSight::kFreshMs);
    ASSERT_TRUE(age(path));
    const LockSight aged = LockSight::at(path);
    EXPECT_GE(aged.ageMs, 3500 * 1000);
    EXPECT_FALSE(aged.held);
}

TEST(LockSight, StepsForEachSight) {
    const QString here = QStringLiteral("here");
    const auto sight = [](Kind kind, bool held, qint64 ageMs, const QString& host) {
        LockSight s;
        s.kind = kind;
        s.held = held;
        s.ageMs = ageMs;
        s.host = host;
        if (kind == Kind::Lock) s.pid = 7;
        return s;
    };
    const qint64 old = LockSight::kFreshMs;
    struct Row {
        const char* name;
        LockSight sight;
        Step step;
    };
    const Row rows[] = {
        {"free", sight(Kind::None, false, 0, {}), Step::Take},
        {"this host's lock, held by nobody", sight(Kind::Lock, false, old, here), Step::Remove},
        {"a lock naming no host", sight(Kind::Lock, false, old, {}), Step::Remove},
        {"held", sight(Kind::Lock, true, old, here), Step::Wait},
        {"another host's lock", sight(Kind::Lock, false, old, QStringLiteral("far")),
         Step::AskUser},
        {"another host's lock, held there", sight(Kind::Lock, true, old, QStringLiteral("far")),
         Step::Wait},
        {"garbled", sight(Kind::Garbled, false, old, {}), Step::Remove},
        {"garbled, held", sight(Kind::Garbled, true, old, {}), Step::Wait},
        {"garbled, being written", sight(Kind::Garbled, false, old - 1, {}), Step::Wait},
        {"a folder", sight(Kind::Directory, false, 0, {}), Step::Remove},
        {"a FIFO or a link", sight(Kind::Other, false, 0, {}), Step::Remove},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.sight.step(here), row.step) << row.name;
}

// A lock of this host that nobody holds was left by a calculator that ended
// without removing it, whatever process it names: in a container every
// calculator is process 1, the start that reads the lock among them, and a
// process number is soon given to another program, a calculator on another
// folder as well.
TEST(LockSight, ALockNobodyHoldsOnThisHostGoesWhateverProcessItNames) {
    const QString here = QSysInfo::machineHostName();
    const QByteArray program =
        QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    struct Row {
        const char* name;
        qint64 pid;
    };
    const Row rows[] = {
        {"a live process of the same program", QCoreApplication::applicationPid()},
        {"process 1", 1},
        {"another live process", qint64(::getppid())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Preferences-ZTK.lock"));
        ASSERT_TRUE(write(path, QByteArray::number(row.pid) + '\n' + program + '\n' +
                                    here.toUtf8() + "\nid\nboot\n"));
        ASSERT_TRUE(age(path));
        const LockSight sight = LockSight::at(path);
        EXPECT_EQ(sight.kind, Kind::Lock);
        EXPECT_EQ(sight.pid, row.pid);
        EXPECT_FALSE(sight.held);
        EXPECT_EQ(sight.step(here), Step::Remove);
    }
}

// What stands in the lock's way goes, but never anything of the user's
// behind it: a link goes and not what it points to, a folder only when empty.
TEST(LockSight, RemovesWhatIsInTheWayAndNothingBehindIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Preferences-ZTK.lock"));
    const QString target = dir.filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(write(target, "mine"));

    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_TRUE(LockSight::remove(path, LockSight::at(path).kind));
    EXPECT_EQ(LockSight::at(path).kind, Kind::None);
    EXPECT_TRUE(QFile::exists(target));

    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    EXPECT_FALSE(LockSight::remove(path, Kind::Directory));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/inside")));
    ASSERT_TRUE(QDir(path).rmdir(QStringLiteral("inside")));
    EXPECT_TRUE(LockSight::remove(path, Kind::Directory));
    EXPECT_EQ(LockSight::at(path).kind, Kind::None);

    ASSERT_TRUE(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    EXPECT_TRUE(LockSight::remove(path, Kind::Other));
    EXPECT_EQ(LockSight::at(path).kind, Kind::None);
    // Gone already (another start removed it first) is as good as removed.
    EXPECT_TRUE(LockSight::remove(path, Kind::Other));
}
