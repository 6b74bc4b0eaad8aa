#include "shell/SingleInstance.h"

#include "core/Dialogs.h"
#include "core/FolderNames.h"
#include "shell/LockSight.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

// A start asks "raise", or on a path's name "raise" and its folder's
// identity; the calculator answers "ok" and comes forward, or "no" when its
// path leads elsewhere now.
const QByteArray kRaise = "raise\n";
const QByteArray kDone = "ok\n";
const QByteArray kElsewhere = "no\n";
// Between two looks while the running calculator is not listening yet (it
// has just started) or no longer (it is ending, and its lock goes with it).
constexpr int kRetryMs = 100;
constexpr int kGuardRetryMs = 5;
// What a calculator found on the socket after the wait for answers is over
// still gets to answer: it answers within milliseconds when it runs.
constexpr qint64 kLateAnswerMs = 500;
// Longer than any question a start asks, with its line end.
constexpr qint64 kQuestionBytes = 128;

// The process at the other end of a local socket runs as this user (*pid:
// its number, where the system tells). An abstract socket has no file whose
// permissions could keep others out, so each side asks the system who the
// other is.
bool sameUser(qintptr socket, qint64* pid = nullptr) {
#ifdef Q_OS_LINUX
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::getuid())
        return false;
    if (pid) *pid = peer.pid;
    return true;
#else
    // The socket file is made for its owner only.
    Q_UNUSED(socket);
    Q_UNUSED(pid);
    return true;
#endif
}

// " (process 12)", or " on the computer "far" (process 12)" for a holder
// elsewhere; nothing when the holder is unknown.
QString holderText(qint64 pid, const QString& host) {
    QString text;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        text += QStringLiteral(" on the computer \"%1\"").arg(host);
    if (pid > 0) text += QStringLiteral(" (process %1)").arg(pid);
    return text;
}

// Keeps other starts on the folder from acting on its lock meanwhile: a look
// at what stands in the lock's way, then its removal or the lock taken, with
// no other start removing, say, the lock just taken after it looked at what
// was there before. Held for moments only, and never while a question is
// open or a calculator is asked to answer. A folder that cannot be opened or
// flock()ed goes without.
class FolderGuard {
  public:
    FolderGuard(const QString& folder, const QDeadlineTimer& deadline)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return;
            if (deadline.hasExpired()) {
                held_ = false;
                return;
            }
            QThread::msleep(kGuardRetryMs);
        }
    }
    ~FolderGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    // False when another start kept it past the deadline.
    explicit operator bool() const { return held_; }

  private:
    int fd_;
    bool held_ = true;
};

// A name short enough for any socket, however long what it is made of.
QString nameOf(const QByteArray& id) {
    const QByteArray hash =
        QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("qxztk-%1-").arg(::getuid()) + QString::fromLatin1(hash);
}

// The device and inode of the folder at path (through any link); none when
// no folder is there.
std::optional<QByteArray> folderId(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

std::optional<QByteArray> folderId(const QString& path) {
    return folderId(QFile::encodeName(path));
}

// Lets go of a lock held until now. Its file goes with it where it can be
// removed. One gone meanwhile (its folder deleted under the running
// calculator), or in a folder that no longer takes changes, is left as it
// is, without Qt's word on standard error that it could not be removed: the
// next start takes over a lock that nobody holds.
void letGo(std::unique_ptr<QLockFile>& lock) {
    if (!lock) return;
    const QByteArray path = QFile::encodeName(lock->fileName());
    const QByteArray folder = QFile::encodeName(QFileInfo(lock->fileName()).absolutePath());
    struct stat st {};
    if (!lock->isLocked() ||
        (::lstat(path.constData(), &st) == 0 && ::access(folder.constData(), W_OK | X_OK) == 0)) {
        lock.reset();
        return;
    }
    QLoggingCategory* qt = QLoggingCategory::defaultCategory();
    const bool warns = qt && qt->isWarningEnabled();
    if (qt) qt->setEnabled(QtWarningMsg, false);
    lock.reset();
    if (qt) qt->setEnabled(QtWarningMsg, warns);
}

}  // namespace

QString SingleInstance::serverName(const QString& folder) {
    return nameOf(identity(folder));
}

QByteArray SingleInstance::identity(const QString& folder) {
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QByteArray below;
    while (true) {
        if (const auto id = folderId(at)) return below.isEmpty() ? *id : *id + '/' + below;
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        // Not even the root: what is left is the path.
        if (slash < 0 || at.size() <= 1) return QFile::encodeName(folder);
        const QByteArray part = QFile::encodeName(at.mid(slash + 1));
        below = below.isEmpty() ? part : part + '/' + below;
        at = slash == 0 ? QStringLiteral("/") : at.left(slash);
    }
}

QString SingleInstance::inTheWay(const QString& folder) {
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (true) {
        struct stat st {};
        // The nearest thing there is, a link as itself: a link to a folder is
        // a way through.
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0)
            return folderId(at) ? QString() : at;
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || at.size() <= 1) return {};
        at = slash == 0 ? QStringLiteral("/") : at.left(slash);
    }
}

// A folder reached through a descriptor (FolderNames) is named by its own
// path: the descriptor's name is this process's alone.
QString SingleInstance::pathName(const QString& path) {
    return nameOf(FolderNames::systemPath(path));
}

QStringList SingleInstance::throughNames(const QString& path) {
    QStringList names;
    // From the folder's parent up to the root: each folder on the way, by
    // its identity, and the rest of the path down from it.
    QByteArray at = FolderNames::systemPath(path);
    QByteArray below;
    while (at.size() > 1) {
        const qsizetype slash = at.lastIndexOf('/');
        if (slash < 0) break;
        const QByteArray part = at.mid(slash + 1);
        below = below.isEmpty() ? part : part + '/' + below;
        at = slash == 0 ? QByteArray("/") : at.left(slash);
        if (const auto id = folderId(at)) names << nameOf(*id + '/' + below);
    }
    return names;
}

SingleInstance::SingleInstance(const QString& folder, Dialogs& dialogs)
    : folder_(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) {
    const bool made = QDir().mkpath(folder);
    // The same folder reached through a link is the same folder. A path Qt
    // cannot name whole comes back naming another, or none: the folder keeps
    // the name it was reached by.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || folderId(canonical) != folderId(folder_)) canonical = folder_;
    const QString own = serverName(canonical);
    names_.push_back({own, kRaise});
    // What the saves reach, whatever folder stands there by then: the path,
    // and the folders above it, which a bind mount shows elsewhere.
    const QByteArray here = "raise " + own.toLatin1() + '\n';
    const auto add = [this, &here](const QString& name) {
        if (std::none_of(names_.begin(), names_.end(),
                         [&name](const Name& n) { return n.name == name; }))
            names_.push_back({name, here});
    };
    for (const QString& path : {folder_, canonical})
        add(pathName(path));
    for (const QString& path : {folder_, canonical})
        for (const QString& name : throughNames(path))
            add(name);
    QDeadlineTimer deadline(kAnswerMs);
    // A calculator that runs on the folder listens on its socket, whatever
    // became of its lock. One that does not answer may be just ending: the
    // lock, or the socket itself, tells below.
    if (answeredOnAny(deadline)) {
        outcome_ = Outcome::Forwarded;
        return;
    }
    if (!made) {
        if (const QString blocker = inTheWay(folder_); !blocker.isEmpty()) {
            reportInTheWay(folder_, blocker, dialogs);
            return;
        }
        hold(Outcome::Unguarded, canonical, deadline, dialogs);
        return;
    }

    const QString path = canonical + QLatin1Char('/') + QLatin1String(kLockName);
    lock_ = std::make_unique<QLockFile>(path);
    // A lock is stale only when its process is gone, however long it is held.
    lock_->setStaleLockTime(0);
    // The other computer's lock the user chose to take over.
    std::optional<LockSight> approved;
    bool asked = false;
    qint64 pid = 0;
    QString host;
    while (true) {
        if (LockSight::occupied(path)) {
            // Whatever stands there, a calculator that answers holds the folder.
            if (answeredOnAny(deadline)) {
                outcome_ = Outcome::Forwarded;
                return;
            }
        }
        enum class Then { Retry, LookAgain, AskUser, Stuck, NoLock, Hold } then = Then::Retry;
        LockSight sight;
        {
            const FolderGuard guard(canonical, deadline);
            if (!guard) break;
            sight = LockSight::at(path);
            if (sight.kind == LockSight::Kind::Lock) {
                pid = sight.pid;
                host = sight.host;
            }
            LockSight::Step step = sight.step(QSysInfo::machineHostName());
            if (step == LockSight::Step::AskUser && approved && approved->sameFile(sight))
                step = LockSight::Step::Remove;
            switch (step) {
                case LockSight::Step::Take:
                    if (lock_->tryLock(0))
                        then = Then::Hold;
                    else if (lock_->error() != QLockFile::LockFailedError)
                        then = Then::NoLock;
                    break;
                case LockSight::Step::Wait:
                    break;
                case LockSight::Step::Remove:
                    // A lock that cannot be removed (a read-only folder) asks
                    // nothing of the user: no lock could be made there either.
                    if (LockSight::remove(path, sight.kind))
                        then = Then::LookAgain;
                    else
                        then = sight.kind == LockSight::Kind::Lock ? Then::NoLock : Then::Stuck;
                    break;
                case LockSight::Step::AskUser:
                    // Asked once: a lock of another computer that comes back
                    // is one that runs there.
                    if (!asked) then = Then::AskUser;
                    break;
            }
        }
        // No question is asked while other starts are kept waiting, and no
        // calculator is asked to answer.
        if (then == Then::Hold) {
            hold(Outcome::First, canonical, deadline, dialogs);
            return;
        }
        if (then == Then::NoLock) {
            lock_.reset();
            // A calculator that runs unguarded on the folder still holds it.
            hold(Outcome::Unguarded, canonical, deadline, dialogs);
            return;
        }
        if (then == Then::Stuck) {
            lock_.reset();
            askToRunAnyway(canonical, path, dialogs);
            return;
        }
        if (then == Then::AskUser) {
            asked = true;
            if (!askToTakeOver(canonical, sight.pid, sight.host, dialogs)) {
                lock_.reset();
                outcome_ = Outcome::Declined;
                return;
            }
            approved = sight;
            // The time the user took is none of the holder's.
            deadline = QDeadlineTimer(kAnswerMs);
            continue;
        }
        if (deadline.hasExpired()) break;
        if (then == Then::Retry) QThread::msleep(kRetryMs);
    }
    lock_.reset();
    outcome_ = Outcome::Unanswered;
    reportUnanswered(canonical, pid, host, dialogs);
}

SingleInstance::~SingleInstance() {
    letGo(lock_);
}

void SingleInstance::release() {
    servers_.clear();
    letGo(lock_);
}

bool SingleInstance::askToTakeOver(const QString& folder, qint64 pid, const QString& host,
                                   Dialogs& dialogs) {
    const QString text =
        QStringLiteral(
            "The configuration folder\n%1\nis in use by qxztk simulation%2.\n\n"
            "If it no longer runs there, this calculator can take the folder over. "
            "Two calculators on one folder would overwrite each other's memory.")
            .arg(FolderNames::shown(folder), holderText(pid, host));
    return dialogs.ask(text, {QStringLiteral("Take Over"), QStringLiteral("Quit")}) == 0;
}

void SingleInstance::askToRunAnyway(const QString& folder, const QString& path, Dialogs& dialogs) {
    const QString text =
        QStringLiteral(
            "\"%1\" stands where the lock of this configuration folder goes, and it "
            "cannot be removed.\n\nRun without the lock, or quit?")
            .arg(FolderNames::shown(path));
    if (dialogs.ask(text, {QStringLiteral("Run Anyway"), QStringLiteral("Quit")}) == 0)
        // The time the user took is none of a holder's.
        hold(Outcome::Unguarded, folder, QDeadlineTimer(kAnswerMs), dialogs);
    else
        outcome_ = Outcome::Declined;
}

void SingleInstance::reportUnanswered(const QString& folder, qint64 pid, const QString& host,
                                      Dialogs& dialogs) {
    const QString text = QStringLiteral(
                             "The configuration folder\n%1\nis in use by qxztk simulation%2, "
                             "which does not answer.")
                             .arg(FolderNames::shown(folder), holderText(pid, host));
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), ' ')));
    std::fflush(stderr);
    dialogs.message(text);
}

void SingleInstance::reportInTheWay(const QString& folder, const QString& blocker,
                                    Dialogs& dialogs) {
    outcome_ = Outcome::Blocked;
    const QString text = QStringLiteral(
                             "The configuration folder\n%1\ncannot be made: \"%2\" stands in "
                             "its way, and it is no folder.\n\nMove it away, then start qxztk "
                             "simulation again.")
                             .arg(FolderNames::shown(folder), FolderNames::shown(blocker));
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), ' ')));
    std::fflush(stderr);
    dialogs.message(text);
}

void SingleInstance::hold(Outcome outcome, const QString& folder, const QDeadlineTimer& deadline,
                          Dialogs& dialogs) {
    outcome_ = outcome;
    // Twice on a name: a calculator that does not answer may be just ending.
    int tries = 0;
    QString last;
    for (int taken = listen(); taken >= 0; taken = listen()) {
        const Name name = names_[size_t(taken)];
        if (name.name != last) tries = 0;
        last = name.name;
        qint64 pid = 0;
        // A holder found only now gets a moment even when the wait is over.
        const int waitMs = int(std::max<qint64>(deadline.remainingTime(), kLateAnswerMs));
        const Answer answer = ask(name, waitMs, &pid);
        if (answer == Answer::Answered) {
            // The lock just taken is this start's own: it goes.
            lock_.reset();
            outcome_ = Outcome::Forwarded;
            return;
        }
        if (answer == Answer::Silent && tries == 1) {
            lock_.reset();
            outcome_ = Outcome::Unanswered;
            reportUnanswered(folder, pid, {}, dialogs);
            return;
        }
        // A calculator on another folder down the same path keeps the name,
        // or another user's program does (later starts wait for its answer
        // in vain and say so): this calculator runs without it.
        if (answer == Answer::Elsewhere || ++tries == 2) names_.erase(names_.begin() + taken);
    }
}

int SingleInstance::listen() {
    for (size_t i = 0; i < names_.size(); ++i) {
        const QString& name = names_[i].name;
        auto server = std::make_unique<QLocalServer>();
#ifdef Q_OS_LINUX
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
#else
        server->setSocketOptions(QLocalServer::UserAccessOption);
        // Holding the lock, this is the only calculator on the folder: a
        // socket of that name was left by one that crashed.
        if (lock_ && lock_->isLocked()) QLocalServer::removeServer(name);
#endif
        if (!server->listen(name)) {
            // Otherwise later starts wait for an answer in vain and say so.
            if (server->serverError() != QAbstractSocket::AddressInUseError) continue;
            // Of two starts at the same moment, the one that took the
            // first name runs.
            servers_.clear();
            return int(i);
        }
        QLocalServer* s = server.get();
        connect(s, &QLocalServer::newConnection, this, [this, s] {
            while (QLocalSocket* socket = s->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                if (!sameUser(socket->socketDescriptor())) {
                    socket->abort();
                    socket->deleteLater();
                    continue;
                }
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
        servers_.push_back(std::move(server));
    }
    return -1;
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) return;
    const QByteArray question = socket->readLine(kQuestionBytes);
    // A start on one of this calculator's paths found a folder there: the
    // one this calculator's saves reach now, or another.
    const bool here =
        question == kRaise || question == "raise " + serverName(folder_).toLatin1() + '\n';
    if (here) emit raiseRequested();
    socket->write(here ? kDone : kElsewhere);
    socket->flush();
    socket->disconnectFromServer();
}

bool SingleInstance::answeredOnAny(const QDeadlineTimer& deadline) const {
    for (const Name& name : names_)
        if (ask(name, int(deadline.remainingTime())) == Answer::Answered) return true;
    return false;
}

SingleInstance::Answer SingleInstance::ask(const Name& name, int waitMs, qint64* pid) {
    const QDeadlineTimer deadline(std::max(waitMs, 0));
    QLocalSocket socket;
#ifdef Q_OS_LINUX
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#endif
    socket.connectToServer(name.name);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return Answer::None;
    // Another user's program under this name learns nothing and holds
    // nothing up.
    if (!sameUser(socket.socketDescriptor(), pid)) return Answer::None;
    socket.write(name.question);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return Answer::Silent;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < kDone.size() &&
           socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    if (answer == kDone) return Answer::Answered;
    return answer == kElsewhere ? Answer::Elsewhere : Answer::Silent;
}
