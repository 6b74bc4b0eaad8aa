#include "shell/LockSight.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace {

// Far more than a lock file's few lines.
constexpr qsizetype kMaxRead = 4096;

qint64 ageOf(const struct stat& st) {
    const qint64 written = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return std::abs(QDateTime::currentMSecsSinceEpoch() - written);
}

}  // namespace

LockSight LockSight::at(const QString& path) {
    LockSight sight;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Anything that cannot be looked at (a folder that cannot be searched) is
    // left to the lock itself, which fails there as well.
    if (::lstat(name.constData(), &st) != 0) return sight;
    sight.device = quint64(st.st_dev);
    sight.inode = quint64(st.st_ino);
    if (S_ISDIR(st.st_mode)) {
        sight.kind = Kind::Directory;
        return sight;
    }
    if (!S_ISREG(st.st_mode)) {
        sight.kind = Kind::Other;
        return sight;
    }
    sight.kind = Kind::Garbled;
    sight.ageMs = ageOf(st);
    // Not blocking and not following a link: what is there may have changed
    // since the look above.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return sight;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        sight.kind = S_ISDIR(opened.st_mode) ? Kind::Directory : Kind::Other;
        ::close(fd);
        return sight;
    }
    sight.ageMs = ageOf(opened);
    sight.device = quint64(opened.st_dev);
    sight.inode = quint64(opened.st_ino);
    // A shared lock is refused while the holder keeps its exclusive one; when
    // it is granted it goes with the descriptor below.
    sight.held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    QByteArray text(kMaxRead, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    text.truncate(got);
    const QByteArrayList lines = text.split('\n');
    if (lines.size() < 3) return sight;
    bool ok = false;
    const qint64 pid = lines.at(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return sight;
    sight.kind = Kind::Lock;
    sight.pid = pid;
    sight.host = QString::fromUtf8(lines.at(2)).trimmed();
    return sight;
}

bool LockSight::occupied(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

LockSight::Step LockSight::step(const QString& thisHost) const {
    if (held) return Step::Wait;
    switch (kind) {
        case Kind::None:
            return Step::Take;
        case Kind::Lock:
            return host.isEmpty() || host == thisHost ? Step::Remove : Step::AskUser;
        case Kind::Garbled:
            return ageMs < kFreshMs ? Step::Wait : Step::Remove;
        case Kind::Directory:
        case Kind::Other:
            return Step::Remove;
    }
    return Step::Wait;
}

bool LockSight::remove(const QString& path, Kind kind) {
    const QByteArray name = QFile::encodeName(path);
    // rmdir() refuses a folder that holds anything; unlink() removes a link,
    // not what it points to.
    const int done =
        kind == Kind::Directory ? ::rmdir(name.constData()) : ::unlink(name.constData());
    return done == 0 || errno == ENOENT;
}
