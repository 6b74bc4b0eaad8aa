#include "shell/SingleInstance.h"
#include "core/Cell.h"
#include "shell/ChildApp.h"
#include "shell/LockSight.h"
#include "support/Fakes.h"
#include "support/ReadOnlyFolder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Two starts on one configuration folder (a double click on the icon, twice)
// must not run two calculators, of which the one that quits last would
// overwrite the other's memory; and nothing found where the lock goes may
// keep the user out. The tests run the start itself, and the application.

namespace {

QString lockIn(const QString& home) {
    const ConfigHomeGuard guard(home);
    return QFileInfo(General::PrefPath()).absolutePath() + QLatin1Char('/') +
           QLatin1String(SingleInstance::kLockName);
}

// The lock's place in home's configuration folder, the folder made.
QString lockMadeIn(const QString& home) {
    const QString lock = lockIn(home);
    return QDir().mkpath(QFileInfo(lock).absolutePath()) ? lock : QString();
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A lock a calculator on another computer left in a folder both reach.
const QByteArray kFarLock = "17\nqxztk\nfar.example\nmachine\nboot\n";

// Written an hour ago: no start is still writing it.
bool age(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
}

// The lock at path is this process's.
bool ours(const QString& path) {
    const LockSight sight = LockSight::at(path);
    return sight.kind == LockSight::Kind::Lock && sight.held &&
           sight.pid == QCoreApplication::applicationPid();
}

// The calculator ends at a SIGTERM, having saved x as its X.
::testing::AssertionResult endsKeeping(ChildApp& app, const QString& home, double x) {
    if (!app.signal(SIGTERM)) return ::testing::AssertionFailure() << "no signal sent";
    if (!app.endsWithin(60000))
        return ::testing::AssertionFailure() << "did not end: " << app.errors().toStdString();
    const auto saved = savedMachine(home);
    if (!saved) return ::testing::AssertionFailure() << "no memory saved";
    const double kept = Cell::value((**saved).calc.Stack[VarsCalculator::X]);
    if (kept != x) return ::testing::AssertionFailure() << "X saved as " << kept;
    return ::testing::AssertionSuccess();
}

// The preferences file in home holds x as its X within ms: a save made it.
bool savedWithin(const QString& home, double x, int ms) {
    const QDeadlineTimer deadline(ms);
    while (true) {
        const auto saved = savedMachine(home);
        if (saved && Cell::value((**saved).calc.Stack[VarsCalculator::X]) == x) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

// Every file under from copied to the same place under to.
bool copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// The lock a calculator of this host left when it was killed, naming a
// process by its number and program name.
QByteArray lockNaming(qint64 pid, const QString& program) {
    return QByteArray::number(pid) + '\n' + QFile::encodeName(QFileInfo(program).fileName()) +
           '\n' + QSysInfo::machineHostName().toUtf8() + "\nmachine\nboot\n";
}

// A calculator on home that has been typed into, killed outright: it leaves
// its lock behind.
::testing::AssertionResult crashIn(const QString& home) {
    ChildApp crashed(home, QStringLiteral("42\r"));
    if (!crashed.typed())
        return ::testing::AssertionFailure() << "not typed: " << crashed.errors().toStdString();
    if (!crashed.signal(SIGKILL)) return ::testing::AssertionFailure() << "no signal sent";
    if (!crashed.process.waitForFinished(60000))
        return ::testing::AssertionFailure() << "did not end";
    return ::testing::AssertionSuccess();
}

}  // namespace

// Nothing answers for an empty or garbled file, an empty folder or a link of
// the lock's name: each is taken over without a word, and what a link points
// to stays.
TEST(SingleInstance, WhatNothingAnswersForIsTakenOver) {
    struct Row {
        const char* name;
        std::function<bool(const QString& lock, const QString& folder)> make;
    };
    const Row rows[] = {
        {"an empty file", [](const QString& l, const QString&) { return write(l, {}) && age(l); }},
        {"a file cut short",
         [](const QString& l, const QString&) { return write(l, "4242\nqx") && age(l); }},
        {"an empty folder", [](const QString& l, const QString&) { return QDir().mkdir(l); }},
        {"a link to the user's file",
         [](const QString& l, const QString& folder) {
             return QFile::link(folder + QStringLiteral("/notes.txt"), l);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QLatin1String(SingleInstance::kLockName));
        const QString notes = folder.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(write(notes, "mine"));
        ASSERT_TRUE(row.make(lock, folder.path()));
        ScriptedDialogs dialogs;
        {
            SingleInstance instance(folder.path(), dialogs);
            EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::First);
            EXPECT_TRUE(ours(lock));
        }
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(lock));
        EXPECT_EQ(read(notes), "mine");
    }
}

// A lock of this host that nobody holds is taken over without a word,
// whatever process it names: process 1 (in a container the new start is
// process 1 itself) or a live process of the same program (here this test,
// whose number a calculator on another folder may have as well). Where it
// cannot be removed (a read-only folder) the calculator runs without a lock,
// as on any folder where none can be made, and leaves it as it was.
TEST(SingleInstance, ALockNobodyHoldsIsTakenOverWhateverProcessItNames) {
    const QString program = QCoreApplication::applicationFilePath();
    struct Row {
        const char* name;
        qint64 pid;
        bool readOnly;
        SingleInstance::Outcome outcome;
    };
    const Row rows[] = {
        {"process 1", 1, false, SingleInstance::Outcome::First},
        {"a live process of the same program", QCoreApplication::applicationPid(), false,
         SingleInstance::Outcome::First},
        {"a read-only folder", QCoreApplication::applicationPid(), true,
         SingleInstance::Outcome::Unguarded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QLatin1String(SingleInstance::kLockName));
        const QByteArray left = lockNaming(row.pid, program);
        ASSERT_TRUE(write(lock, left) && age(lock));
        std::optional<ReadOnlyFolder> readOnly;
        if (row.readOnly) {
            readOnly.emplace(folder.path());
            if (!readOnly->ready())
                GTEST_SKIP() << "no read-only mount here: " << readOnly->error();
        }
        ScriptedDialogs dialogs;
        SingleInstance instance(folder.path(), dialogs);
        EXPECT_EQ(instance.outcome(), row.outcome);
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_TRUE(dialogs.messages.isEmpty());
        if (row.readOnly)
            EXPECT_EQ(read(lock), left);
        else
            EXPECT_TRUE(ours(lock));
    }
}

// What stands in the lock's way and cannot be proven stale from here is the
// user's choice: a folder of the lock's name that holds something is not
// emptied (run without the lock, or quit), and a lock of another computer (a
// home folder restored on a new machine) is taken over only when the user
// says so.
TEST(SingleInstance, WhatCannotBeProvenStaleIsTakenOverOnlyWhenTheUserSaysSo) {
    struct Row {
        const char* name;
        bool farLock;  // else a folder holding a file
        std::deque<int> answers;
        SingleInstance::Outcome outcome;
    };
    const Row rows[] = {
        {"folder: run anyway", false, {0}, SingleInstance::Outcome::Unguarded},
        {"folder: quit", false, {1}, SingleInstance::Outcome::Declined},
        {"folder: closed", false, {}, SingleInstance::Outcome::Declined},
        {"far lock: take over", true, {0}, SingleInstance::Outcome::First},
        {"far lock: quit", true, {1}, SingleInstance::Outcome::Declined},
        {"far lock: closed", true, {}, SingleInstance::Outcome::Declined},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QLatin1String(SingleInstance::kLockName));
        const QString kept = lock + QStringLiteral("/kept.txt");
        if (row.farLock)
            ASSERT_TRUE(write(lock, kFarLock));
        else
            ASSERT_TRUE(QDir().mkpath(lock) && write(kept, "mine"));
        ScriptedDialogs dialogs;
        dialogs.answers = row.answers;
        SingleInstance instance(folder.path(), dialogs);
        EXPECT_EQ(instance.outcome(), row.outcome);
        ASSERT_EQ(dialogs.questions.size(), 1);
        const QString told =
            row.farLock ? QStringLiteral("on the computer \"far.example\" (process 17)") : lock;
        EXPECT_TRUE(dialogs.questions[0].contains(told)) << dialogs.questions[0].toStdString();
        EXPECT_EQ(dialogs.buttons[0], row.farLock ? QStringList({"Take Over", "Quit"})
                                                  : QStringList({"Run Anyway", "Quit"}));
        if (!row.farLock)
            EXPECT_EQ(read(kept), "mine");
        else if (row.outcome == SingleInstance::Outcome::First)
            EXPECT_TRUE(ours(lock));
        else
            EXPECT_EQ(read(lock), kFarLock);
    }
}

// The socket's name follows the folder, not the path it is reached by: a
// link or a bind mount reaches the same calculator, and a long path still
// gives a name a socket can have.
TEST(SingleInstance, TheSocketIsNamedAfterTheFolderNotItsPath) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("a"));
    const QString other = root.filePath(QStringLiteral("b"));
    const QString link = root.filePath(QStringLiteral("link"));
    QString deep = root.path();
    for (int i = 0; i < 3; ++i)
        deep += QLatin1Char('/') + QString(100, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(other) && QDir().mkpath(deep));
    ASSERT_TRUE(QFile::link(folder, link));
    const QString name = SingleInstance::serverName(folder);
    EXPECT_EQ(SingleInstance::serverName(link), name);
    EXPECT_NE(SingleInstance::serverName(other), name);
    EXPECT_LT(SingleInstance::serverName(deep).toUtf8().size(), 100);

    const QString mount = root.filePath(QStringLiteral("mount"));
    ASSERT_TRUE(QDir().mkpath(mount));
    if (::mount(QFile::encodeName(folder).constData(), QFile::encodeName(mount).constData(),
                nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    EXPECT_EQ(SingleInstance::serverName(mount), name);
    ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
}

namespace {

// What can be put where a configuration folder was, by the user or a tool:
// a plain file, an empty file, a link to nothing.
struct InPlace {
    const char* name;
    std::function<bool(const QString& path, const QString& nowhere)> put;
};
const InPlace kInPlace[] = {
    {"a file", [](const QString& p, const QString&) { return write(p, "settings\n"); }},
    {"an empty file", [](const QString& p, const QString&) { return write(p, {}); }},
    {"a dangling link",
     [](const QString& p, const QString& nowhere) { return QFile::link(nowhere, p); }},
};

}  // namespace

// The name a start asks on for a configuration folder is the same whatever
// stands where the folder was, and whatever path leads there (a link or a
// bind mount of the configuration home): the nearest folder that is there
// gives it, with the path below. A calculator that started while the folder
// was there listens on that name among its own; another home's is another.
TEST(SingleInstance, AFolderKeepsItsNameWhateverStandsInItsPlace) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(QStringLiteral("home"));
    const QString link = root.filePath(QStringLiteral("link"));
    const QString other = root.filePath(QStringLiteral("other"));
    const QString below = QStringLiteral("/TVK Software/ZTK");
    ASSERT_TRUE(QDir().mkpath(home + below) && QDir().mkpath(other) && QFile::link(home, link));
    const QStringList running = SingleInstance::throughNames(home + below);
    const QString held = SingleInstance::serverName(home + below);
    EXPECT_EQ(SingleInstance::serverName(link + below), held);

    const QString place = home + QStringLiteral("/TVK Software");
    for (const InPlace& row : kInPlace) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir(place).removeRecursively());
        ASSERT_TRUE(row.put(place, root.filePath(QStringLiteral("nowhere"))));
        const QString name = SingleInstance::serverName(home + below);
        EXPECT_NE(name, held);
        EXPECT_EQ(SingleInstance::serverName(link + below), name);
        EXPECT_TRUE(running.contains(name));
        EXPECT_NE(SingleInstance::serverName(other + below), name);
        ASSERT_TRUE(QFile::remove(place));
        ASSERT_TRUE(QDir().mkpath(home + below));
    }
}

// With no calculator answering, a start whose folder cannot be made because
// something else stands in its way says so and runs nothing: no lock can be
// taken or read there, so it cannot know that the configuration is not held
// elsewhere. What stands there stays as it was.
TEST(SingleInstance, AStartWithSomethingElseInTheFoldersPlaceRefusesWithAMessage) {
    for (const InPlace& row : kInPlace) {
        SCOPED_TRACE(row.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString place = home.filePath(QStringLiteral("TVK Software"));
        ASSERT_TRUE(row.put(place, home.filePath(QStringLiteral("nowhere"))));
        const QFileInfo before(place);
        ScriptedDialogs dialogs;
        {
            SingleInstance start(place + QStringLiteral("/ZTK"), dialogs);
            EXPECT_EQ(start.outcome(), SingleInstance::Outcome::Blocked);
            EXPECT_FALSE(start.runs());
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(
            dialogs.messages[0].contains(QStringLiteral("\"%1\" stands in its way").arg(place)))
            << dialogs.messages[0].toStdString();
        const QFileInfo after(place);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_FALSE(after.isDir());
    }
}

namespace {

// A process of a user on the calculator's socket: it listens on name,
// answering line to what it is sent ("ok"; or, holding, answering nothing),
// or connects to it and asks line ("raise"), writing what it was answered into the pipe.
// Raw system calls only: it is a fork of a threaded process.
class Stranger {
  public:
    enum class Role { Listen, Hold, Ask };
    Stranger(const QString& name, Role role, uid_t uid, QByteArray line = {}) {
        if (line.isEmpty()) line = role == Role::Ask ? "raise\n" : "ok\n";
        const QByteArray n = name.toUtf8();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, n.constData(), size_t(n.size()));
        const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(n.size()));
        if (::pipe(pipe_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) {
            ::close(pipe_[1]);
            return;
        }
        ::close(pipe_[0]);
        if (uid != ::getuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        char answer[128] = {};
        if (role != Role::Ask) {
            if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(s, 4) != 0)
                ::_exit(3);
            (void)!::write(pipe_[1], "ready", 5);
            while (role == Role::Hold)
                ::pause();
            while (true) {
                const int c = ::accept(s, nullptr, nullptr);
                (void)!::read(c, answer, sizeof answer);
                (void)!::write(c, line.constData(), size_t(line.size()));
                ::close(c);
            }
        }
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), size) != 0) ::_exit(3);
        (void)!::write(s, line.constData(), size_t(line.size()));
        const ssize_t got = ::read(s, answer, sizeof answer - 1);
        (void)!::write(pipe_[1], got > 0 ? answer : "none", got > 0 ? size_t(got) : 4);
        ::_exit(0);
    }
    ~Stranger() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(pipe_[0]);
    }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;

    // What it wrote into the pipe (at one go), waiting at most ms; the
    // application's events are delivered meanwhile.
    QByteArray said(int ms) {
        const QDeadlineTimer deadline(ms);
        char buffer[64];
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            pollfd p{pipe_[0], POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(pipe_[0], buffer, sizeof buffer);
            return n > 0 ? QByteArray(buffer, n) : QByteArray();
        }
        return {};
    }

    pid_t pid() const { return pid_; }

  private:
    int pipe_[2] = {-1, -1};
    pid_t pid_ = -1;
};

}  // namespace

// A socket in the abstract namespace has no permissions: anyone could listen
// on the calculator's name, or connect to it. Another user can neither stand
// in for the calculator (a start would end, sure that it was raised) nor
// bring it forward; the same user, of course, can.
TEST(SingleInstance, AnotherUserCanNeitherStandInForTheCalculatorNorRaiseIt) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root, to be another user";
    const uid_t nobody = 65534;
    struct Row {
        const char* name;
        uid_t uid;
        SingleInstance::Outcome outcome;
        QByteArray answer;
        int raised;
    };
    const Row rows[] = {
        {"another user", nobody, SingleInstance::Outcome::First, "none", 0},
        {"the same user", ::getuid(), SingleInstance::Outcome::Forwarded, "ok\n", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QLatin1String(SingleInstance::kLockName));
        const QString name = SingleInstance::serverName(folder.path());
        {
            Stranger listener(name, Stranger::Role::Listen, row.uid);
            ASSERT_EQ(listener.said(5000), "ready");
            ASSERT_TRUE(write(lock, {}) && age(lock));
            ScriptedDialogs dialogs;
            SingleInstance instance(folder.path(), dialogs);
            EXPECT_EQ(instance.outcome(), row.outcome);
        }
        ASSERT_TRUE(QFile::remove(lock) || !QFileInfo::exists(lock));
        ScriptedDialogs dialogs;
        SingleInstance instance(folder.path(), dialogs);
        ASSERT_EQ(instance.outcome(), SingleInstance::Outcome::First);
        QSignalSpy raised(&instance, &SingleInstance::raiseRequested);
        {
            Stranger asker(name, Stranger::Role::Ask, row.uid);
            EXPECT_EQ(asker.said(3000), row.answer);
        }
        EXPECT_EQ(raised.count(), row.raised);
    }
}

// A calculator whose lock was deleted (by the user, or a cleaner of old
// files) still listens on the folder's socket, and still holds the folder:
// a start finds it there and is forwarded to it, or says that it does not
// answer; it never takes a lock of its own to run beside it.
TEST(SingleInstance, ACalculatorWhoseLockWasDeletedStillHoldsTheFolder) {
    struct Row {
        const char* name;
        Stranger::Role role;
        SingleInstance::Outcome outcome;
    };
    const Row rows[] = {
        {"answering", Stranger::Role::Listen, SingleInstance::Outcome::Forwarded},
        {"not answering", Stranger::Role::Hold, SingleInstance::Outcome::Unanswered},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath(QLatin1String(SingleInstance::kLockName));
        Stranger calculator(SingleInstance::serverName(folder.path()), row.role, ::getuid());
        ASSERT_EQ(calculator.said(5000), "ready");
        ScriptedDialogs dialogs;
        QElapsedTimer clock;
        clock.start();
        SingleInstance instance(folder.path(), dialogs);
        EXPECT_EQ(instance.outcome(), row.outcome);
        EXPECT_LT(clock.elapsed(), 2 * SingleInstance::kAnswerMs);
        EXPECT_EQ(LockSight::at(lock).kind, LockSight::Kind::None);
        EXPECT_TRUE(dialogs.questions.isEmpty());
        if (row.outcome == SingleInstance::Outcome::Forwarded) {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        const QString told =
            QStringLiteral("(process %1), which does not answer.").arg(qint64(calculator.pid()));
        EXPECT_TRUE(dialogs.messages[0].contains(told)) << dialogs.messages[0].toStdString();
    }
}

// The same path may lead to another folder on this computer (in another
// mount namespace that shares the socket names). A calculator comes forward
// on its path's name only for a start that found there the folder it saves
// into now, the one put in place of its own included; a start that a
// calculator of another folder answers so runs, and one that the calculator
// saving there answers is forwarded to it.
TEST(SingleInstance, APathsNameReachesOnlyTheCalculatorThatSavesThere) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("ZTK"));
    const QString moved = root.filePath(QStringLiteral("ZTK.old"));
    const QString other = root.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(other));
    {
        ScriptedDialogs dialogs;
        SingleInstance first(folder, dialogs);
        ASSERT_EQ(first.outcome(), SingleInstance::Outcome::First);
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        struct Row {
            const char* name;
            bool replacedBefore;
            QString found;
            QByteArray answer;
        };
        const Row rows[] = {
            {"its folder", false, folder, "ok\n"},
            {"another folder", false, other, "no\n"},
            {"the folder put in its place", true, folder, "ok\n"},
            {"its own folder, moved away", false, moved, "no\n"},
        };
        int comes = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            if (row.replacedBefore) {
                ASSERT_TRUE(QDir().rename(folder, moved) && QDir().mkpath(folder));
            }
            Stranger start(SingleInstance::pathName(folder), Stranger::Role::Ask, ::getuid(),
                           "raise " + SingleInstance::serverName(row.found).toLatin1() + '\n');
            EXPECT_EQ(start.said(3000), row.answer);
            if (row.answer == "ok\n") ++comes;
            EXPECT_EQ(raised.count(), comes);
        }
    }
    for (const QByteArray answer : {"no\n", "ok\n"}) {
        SCOPED_TRACE(answer.constData());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        Stranger calculator(SingleInstance::pathName(home.path()), Stranger::Role::Listen,
                            ::getuid(), answer);
        ASSERT_EQ(calculator.said(5000), "ready");
        ScriptedDialogs dialogs;
        SingleInstance start(home.path(), dialogs);
        if (answer == "ok\n") {
            EXPECT_EQ(start.outcome(), SingleInstance::Outcome::Forwarded);
            continue;
        }
        ASSERT_EQ(start.outcome(), SingleInstance::Outcome::First);
        // It holds its folder, on the folder's own name.
        Stranger later(SingleInstance::serverName(home.path()), Stranger::Role::Ask, ::getuid());
        EXPECT_EQ(later.said(3000), "ok\n");
    }
}

// The first calculator's memory survives a second start, which never shows a
// window (its typist would type 7); a start on another folder runs beside it.
TEST(SingleInstance, ASecondStartOnTheSameFolderEndsAndTheFirstKeepsItsMemory) {
    QTemporaryDir home;
    QTemporaryDir other;
    ASSERT_TRUE(home.isValid() && other.isValid());
    ChildApp first(home.path(), QStringLiteral("42\r"));
    ASSERT_TRUE(first.typed()) << first.errors().toStdString();

    QElapsedTimer clock;
    clock.start();
    ChildApp second(home.path(), QStringLiteral("7\r"));
    EXPECT_TRUE(second.endsWithin(30000))
        << clock.elapsed() << " ms " << second.errors().toStdString();
    EXPECT_FALSE(second.waitFor("typed", 0));

    ChildApp beside(other.path(), QStringLiteral("5\r"));
    EXPECT_TRUE(beside.typed()) << beside.errors().toStdString();

    ASSERT_EQ(first.process.state(), QProcess::Running);
    ASSERT_TRUE(endsKeeping(first, home.path(), 42.0));
    // The lock goes with the calculator that held it.
    EXPECT_FALSE(QFileInfo::exists(lockIn(home.path())));

    ASSERT_TRUE(endsKeeping(beside, other.path(), 5.0));
}

// The lock of a running calculator is deleted; a second start on its folder
// still finds it, brings it forward and ends, and the first runs on and
// keeps its memory. Starts at the same moment run one calculator.
TEST(SingleInstance, ASecondStartAfterTheLockWasDeletedBringsTheFirstForward) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ChildApp first(home.path(), QStringLiteral("42\r"));
    ASSERT_TRUE(first.typed()) << first.errors().toStdString();
    ASSERT_TRUE(QFile::remove(lockIn(home.path())));

    ChildApp second(home.path(), QStringLiteral("7\r"));
    EXPECT_TRUE(second.endsWithin(30000)) << second.errors().toStdString();
    EXPECT_FALSE(second.waitFor("typed", 0));
    EXPECT_FALSE(QFileInfo::exists(lockIn(home.path())));
    ASSERT_EQ(first.process.state(), QProcess::Running);
    ASSERT_TRUE(endsKeeping(first, home.path(), 42.0));
}

namespace {

// A folder shown at another path too (mount --bind), for the object's
// lifetime. Not ready where mounting is not allowed: check ready() and skip.
class BindMount {
  public:
    BindMount(const QString& folder, const QString& at) : at_(QFile::encodeName(at)) {
        ready_ = ::mount(QFile::encodeName(folder).constData(), at_.constData(), nullptr, MS_BIND,
                         nullptr) == 0;
        if (!ready_) error_ = std::strerror(errno);
    }
    ~BindMount() {
        if (ready_) ::umount2(at_.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool ready() const { return ready_; }
    std::string error() const { return error_; }

  private:
    QByteArray at_;
    bool ready_ = false;
    std::string error_;
};

}  // namespace

// The configuration folder of a running calculator goes: deleted, renamed,
// replaced by a backup taken while it ran (whose lock names it, and is held
// by nobody), or deleted and made again empty. A second start on the same
// configuration home, or on a bind mount of it (which shows the home, not
// the folder that went), still brings the first forward and ends; the first
// goes on saving where the configuration home names its files, and keeps its
// memory there at the end.
TEST(SingleInstance, ASecondStartAfterTheFolderWentBringsTheFirstForward) {
    QTemporaryDir backups;
    ASSERT_TRUE(backups.isValid());
    struct Row {
        const char* name;
        std::function<bool(const QString& folder)> change;
    };
    const Row rows[] = {
        {"deleted", [](const QString& f) { return QDir(f).removeRecursively(); }},
        {"renamed", [](const QString& f) { return QDir().rename(f, f + QStringLiteral(".old")); }},
        {"replaced by a backup",
         [&backups](const QString& f) {
             const QString backup = backups.filePath(QStringLiteral("TVK Software"));
             QDir(backup).removeRecursively();
             return copyFolder(f, backup) &&
                    QFileInfo::exists(backup + QStringLiteral("/ZTK/") +
                                      QLatin1String(SingleInstance::kLockName)) &&
                    QDir(f).removeRecursively() && copyFolder(backup, f);
         }},
        {"deleted and made again",
         [](const QString& f) { return QDir(f).removeRecursively() && QDir().mkpath(f); }},
    };
    for (const bool bound : {false, true})
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(bound ? "through a bind mount" : "on the same path");
            QTemporaryDir home;
            QTemporaryDir other;
            QTemporaryDir gate;
            ASSERT_TRUE(home.isValid() && other.isValid() && gate.isValid());
            const QString go = gate.filePath(QStringLiteral("go"));
            ChildApp first(home.path(), QStringLiteral("42\r{file:%1}7\r").arg(go));
            ASSERT_TRUE(savedWithin(home.path(), 42.0, 60000)) << first.errors().toStdString();
            std::optional<BindMount> bind;
            if (bound) {
                bind.emplace(home.path(), other.path());
                if (!bind->ready()) GTEST_SKIP() << "no bind mount here: " << bind->error();
            }
            ASSERT_TRUE(row.change(home.filePath(QStringLiteral("TVK Software"))));

            ChildApp second(bound ? other.path() : home.path(), QStringLiteral("5\r"));
            EXPECT_TRUE(second.endsWithin(30000)) << second.errors().toStdString();
            EXPECT_FALSE(second.waitFor("typed", 0));

            ASSERT_TRUE(write(go, {}));
            ASSERT_TRUE(first.typed()) << first.errors().toStdString();
            EXPECT_TRUE(savedWithin(home.path(), 7.0, 30000));
            ASSERT_TRUE(endsKeeping(first, home.path(), 7.0));
        }
}

// A file, an empty file or a dangling link put where the folder of a
// running calculator was: a second start on a bind mount of the
// configuration home (or, where none can be made, a link to it) still brings
// the first forward and ends. Once the folder is back, the first saves there
// and keeps its memory.
TEST(SingleInstance, ASecondStartWithSomethingElseInTheFoldersPlaceBringsTheFirstForward) {
    for (const InPlace& row : kInPlace) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        QTemporaryDir gate;
        ASSERT_TRUE(root.isValid() && gate.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString through = root.filePath(QStringLiteral("through"));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(through));
        const QString go = gate.filePath(QStringLiteral("go"));
        ChildApp first(home, QStringLiteral("42\r{file:%1}7\r").arg(go));
        ASSERT_TRUE(savedWithin(home, 42.0, kChildGuardMs)) << first.errors().toStdString();
        BindMount bind(home, through);
        if (!bind.ready()) {
            ASSERT_TRUE(QDir(through).removeRecursively() && QFile::link(home, through));
        }
        const QString place = home + QStringLiteral("/TVK Software");
        ASSERT_TRUE(QDir(place).removeRecursively());
        ASSERT_TRUE(row.put(place, root.filePath(QStringLiteral("nowhere"))));

        ChildApp second(through, QStringLiteral("5\r"));
        EXPECT_TRUE(second.endsWithin()) << second.errors().toStdString();
        EXPECT_FALSE(second.waitFor("typed", 0));

        ASSERT_TRUE(QFile::remove(place));
        ASSERT_TRUE(write(go, {}));
        ASSERT_TRUE(first.typed()) << first.errors().toStdString();
        EXPECT_TRUE(savedWithin(home, 7.0, kChildGuardMs));
        ASSERT_TRUE(endsKeeping(first, home, 7.0));
    }
}

TEST(SingleInstance, StartsAtTheSameMomentRunOneCalculator) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::vector<std::unique_ptr<ChildApp>> starts;
    for (const char* typed : {"1\r", "2\r", "3\r"})
        starts.push_back(std::make_unique<ChildApp>(home.path(), QString::fromLatin1(typed)));
    // Each one either ends or is typed into.
    const QDeadlineTimer deadline(60000);
    const auto decided = [](ChildApp& start) {
        return start.process.state() == QProcess::NotRunning || start.waitFor("typed\n", 20);
    };
    while (!deadline.hasExpired() &&
           !std::all_of(starts.begin(), starts.end(),
                        [&](const auto& start) { return decided(*start); }))
        ;
    std::vector<double> running;
    ChildApp* runner = nullptr;
    for (size_t i = 0; i < starts.size(); ++i) {
        ChildApp& start = *starts[i];
        if (start.process.state() != QProcess::NotRunning) {
            running.push_back(double(i + 1));
            runner = &start;
        } else {
            EXPECT_EQ(start.process.exitCode(), 0) << i << start.errors().toStdString();
        }
    }
    ASSERT_EQ(running.size(), 1u);
    ASSERT_TRUE(runner->typed()) << runner->errors().toStdString();
    ASSERT_TRUE(endsKeeping(*runner, home.path(), running[0]));
}

// A calculator killed outright leaves its lock behind; the next start takes
// it over and runs.
TEST(SingleInstance, ALockLeftByACrashDoesNotBlockTheNextStart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(crashIn(home.path()));
    ASSERT_TRUE(QFileInfo::exists(lockIn(home.path())));

    ChildApp next(home.path(), QStringLiteral("7\r"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    ASSERT_TRUE(endsKeeping(next, home.path(), 7.0));
}

// The application itself, on a lock that a calculator killed on this host
// left behind: one naming a calculator that runs on another folder now (the
// number was given to it), and one in a folder that has since become
// read-only. It starts, and the user types.
TEST(SingleInstance, TheApplicationStartsOnALockNobodyHolds) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ChildApp beside(other.path(), QStringLiteral("5\r"));
    ASSERT_TRUE(beside.typed()) << beside.errors().toStdString();
    {
        SCOPED_TRACE("naming a calculator on another folder");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString lock = lockMadeIn(home.path());
        ASSERT_TRUE(write(lock, lockNaming(beside.process.processId(), QStringLiteral(QXZTK_APP))));
        ChildApp app(home.path(), QStringLiteral("42\r"));
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        ASSERT_TRUE(endsKeeping(app, home.path(), 42.0));
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    ASSERT_TRUE(endsKeeping(beside, other.path(), 5.0));
    {
        SCOPED_TRACE("in a read-only folder");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(crashIn(home.path()));
        const QString lock = lockIn(home.path());
        const QByteArray left = read(lock);
        ASSERT_FALSE(left.isEmpty());
        const ReadOnlyFolder readOnly(QFileInfo(lock).absolutePath());
        if (!readOnly.ready()) GTEST_SKIP() << "no read-only mount here: " << readOnly.error();
        ChildApp app(home.path(), QStringLiteral("7\r"));
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        ASSERT_TRUE(app.signal(SIGTERM));
        EXPECT_TRUE(app.process.waitForFinished(60000));
        EXPECT_EQ(read(lock), left);
    }
}

// The application itself, started on a folder where something stands in the
// lock's way, a FIFO among them (opened, it would hang the start for ever):
// it starts, the user types, and what was typed is saved at the end, under a
// lock of its own that goes with it.
TEST(SingleInstance, TheApplicationStartsWhateverNothingAnswersForStandsInTheLocksWay) {
    struct Row {
        const char* name;
        std::function<bool(const QString& lock)> make;
    };
    const Row rows[] = {
        {"an empty file", [](const QString& l) { return write(l, {}); }},
        {"a folder", [](const QString& l) { return QDir().mkdir(l); }},
        {"a FIFO",
         [](const QString& l) { return ::mkfifo(QFile::encodeName(l).constData(), 0600) == 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString lock = lockMadeIn(home.path());
        ASSERT_TRUE(row.make(lock));
        ChildApp app(home.path(), QStringLiteral("42\r"));
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        ASSERT_TRUE(endsKeeping(app, home.path(), 42.0));
        EXPECT_EQ(LockSight::at(lock).kind, LockSight::Kind::None);
    }
}

// A lock of another computer: the start asks, in a window of its own, and
// runs when told to take the folder over, or ends at once (status 0, the
// user's choice) and leaves the lock as it was.
TEST(SingleInstance, TheApplicationAsksAboutALockOfAnotherComputer) {
    for (const bool takeOver : {true, false}) {
        SCOPED_TRACE(takeOver ? "take over" : "escape");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString lock = lockMadeIn(home.path());
        ASSERT_TRUE(write(lock, kFarLock));
        ChildApp app(home.path(),
                     takeOver ? QStringLiteral("{box}\r42\r") : QStringLiteral("{box}{Escape}"));
        ASSERT_TRUE(app.waitFor("box: The configuration folder | ")) << app.errors().toStdString();
        EXPECT_TRUE(app.waitFor("on the computer \"far.example\" (process 17)"))
            << app.out.toStdString();
        if (!takeOver) {
            EXPECT_TRUE(app.endsWithin(30000)) << app.errors().toStdString();
            EXPECT_FALSE(app.out.contains("typed"));
            EXPECT_EQ(read(lock), kFarLock);
            continue;
        }
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        ASSERT_TRUE(endsKeeping(app, home.path(), 42.0));
    }
}

// A calculator that holds the folder but does not answer (this test, here)
// keeps a second start from running; the start says so in a window, and on
// standard error, and ends with a failure status.
TEST(SingleInstance, TheApplicationSaysWhenTheHolderDoesNotAnswer) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QLockFile holder(lockMadeIn(home.path()));
    ASSERT_TRUE(holder.tryLock(0));
    const QByteArray process =
        "(process " + QByteArray::number(QCoreApplication::applicationPid()) + ")";
    ChildApp app(home.path(), QStringLiteral("{box}\r"));
    ASSERT_TRUE(app.waitFor("does not answer.\n")) << app.errors().toStdString();
    EXPECT_TRUE(app.out.contains("box: The configuration folder | ")) << app.out.toStdString();
    EXPECT_TRUE(app.out.contains(process)) << app.out.toStdString();
    ASSERT_TRUE(app.process.waitForFinished(30000));
    EXPECT_EQ(app.process.exitCode(), 1);
    EXPECT_TRUE(app.errors().contains(QString::fromUtf8(process)));
}

// The second start reaches the first through a link to its folder, on a
// path far longer than a socket's, with a temporary folder as long.
TEST(SingleInstance, ASecondStartOnALongLinkedPathBringsTheFirstForward) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString home = root.path();
    for (int i = 0; i < 2; ++i)
        home += QLatin1Char('/') + QString(90, QLatin1Char('h'));
    const QString temp = home + QStringLiteral("/tmp");
    const QString link = root.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(temp) && QFile::link(home, link));
    QProcessEnvironment env;
    env.insert(QStringLiteral("TMPDIR"), temp);

    ChildApp first(home, QStringLiteral("42\r"), env);
    ASSERT_TRUE(first.typed()) << first.errors().toStdString();
    ChildApp second(link, QStringLiteral("7\r"), env);
    EXPECT_TRUE(second.endsWithin(30000)) << second.errors().toStdString();
    ASSERT_TRUE(endsKeeping(first, home, 42.0));
}

// The configuration folder deleted, or made read-only, under a running
// calculator: its lock file is gone, or cannot be removed, and the end lets
// go of the lock without a word on standard error. A folder that still
// takes changes loses the lock file with the run.
TEST(SingleInstance, TheLockGoesWithoutAWordWhereItsFileCannotBeRemoved) {
    enum class Folder { Kept, Deleted, ReadOnly };
    for (const Folder what : {Folder::Kept, Folder::Deleted, Folder::ReadOnly}) {
        SCOPED_TRACE(int(what));
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QString folder = base.filePath(QStringLiteral("ZTK"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = folder + QLatin1Char('/') + QLatin1String(SingleInstance::kLockName);
        ScriptedDialogs dialogs;
        auto instance = std::make_unique<SingleInstance>(folder, dialogs);
        ASSERT_EQ(instance->outcome(), SingleInstance::Outcome::First);
        ASSERT_TRUE(ours(lock));
        std::optional<ReadOnlyFolder> readOnly;
        if (what == Folder::Deleted) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        if (what == Folder::ReadOnly) {
            readOnly.emplace(folder);
            if (!readOnly->ready()) {
                GTEST_SKIP() << "no read-only mount here: " << readOnly->error();
            }
        }
        testing::internal::CaptureStderr();
        instance.reset();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("lock file"), std::string::npos) << err;
        EXPECT_TRUE(QLoggingCategory::defaultCategory()->isWarningEnabled());
        EXPECT_EQ(QFileInfo::exists(lock), what == Folder::ReadOnly);
    }
}
