/*
 * Tests whether a file can be read by trying to open it, and words the failure for the user. An
 * empty why means no fault to report, which covers a missing file too.
 */
#include "core/Unreadable.h"

#include "core/FolderNames.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

QString Unreadable::sentence(const QString& what, const QString& path) const {
    const QString subject =
        folder ? QStringLiteral("The folder of ") + what.left(1).toLower() + what.mid(1) : what;
    return subject + QStringLiteral(" cannot be read (") + why + QStringLiteral("):\n") +
           FolderNames::shown(folder ? QFileInfo(path).absolutePath() : path);
}

Unreadable Unreadable::at(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        // With these errors the path leads to nothing; any other stat failure, such as a folder
        // that denies searching, is put down to the folder.
        if (error == ENOENT || error == ENOTDIR || error == ELOOP) return {};
        return {qt_error_string(error), true};
    }
    if (!S_ISREG(info.st_mode)) return {};
    // O_NONBLOCK keeps open from waiting if a FIFO has taken the file's place since stat.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {qt_error_string(errno), false};
    ::close(fd);
    return {};
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.open(QIODevice::ReadOnly)) return {};
    return {file.errorString(), false};
#endif
}
