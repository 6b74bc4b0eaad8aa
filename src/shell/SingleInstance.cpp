#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {

const QByteArray kRaise = "raise\n";
const QByteArray kDone = "ok\n";
// Between two tries while the running calculator is not listening yet (it
// has just started) or no longer (it is ending, and its lock goes with it).
constexpr int kRetryMs = 100;

}  // namespace

QString SingleInstance::serverName(const QString& folder) {
    const QByteArray id =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("qxztk-") + QString::fromLatin1(id);
}

SingleInstance::SingleInstance(const QString& folder) {
    if (!QDir().mkpath(folder)) return;
    // The same folder reached through a link is the same folder.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QFileInfo(folder).absoluteFilePath();
    const QString name = serverName(canonical);

    lock_ = std::make_unique<QLockFile>(canonical + QLatin1Char('/') + QLatin1String(kLockName));
    // A lock is stale only when its process is gone, however long it is held.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer deadline(kAnswerMs);
    while (true) {
        if (lock_->tryLock(0)) {
            outcome_ = Outcome::First;
            listen(name);
            return;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            lock_.reset();
            outcome_ = Outcome::Unguarded;
            return;
        }
        QString host, app;
        lock_->getLockInfo(&holder_, &host, &app);
        if (ask(name, int(deadline.remainingTime()))) {
            outcome_ = Outcome::Forwarded;
            return;
        }
        if (deadline.hasExpired()) break;
        QThread::msleep(kRetryMs);
    }
    lock_.reset();
    outcome_ = Outcome::Unanswered;
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::listen(const QString& name) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this is the only calculator on the folder: a socket
    // of that name was left by one that crashed.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        // Later starts then wait for an answer in vain and end all the same:
        // the folder stays this calculator's.
        server_.reset();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine(kRaise.size() + 1) == kRaise) {
                    emit raiseRequested();
                    socket->write(kDone);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::ask(const QString& name, int waitMs) {
    const QDeadlineTimer deadline(std::max(waitMs, 0));
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < kDone.size() &&
           socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    return answer == kDone;
}
