#include "core/NotAFile.h"

#include <QFile>
#include <QFileInfo>
#include "core/FolderNames.h"

#include <sys/stat.h>

#include <cerrno>

namespace NotAFile {

QString what(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile()) return {};
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // A link whose end cannot be reached: one that leads back to itself
        // is no link to nothing, and is told as what it is.
        if (!info.isSymLink()) return {};
        return errno == ELOOP ? QStringLiteral("a loop of links")
                              : QStringLiteral("a link to nothing");
    }
    QString kind = QStringLiteral("something other");
    if (S_ISDIR(st.st_mode))
        kind = QStringLiteral("a folder");
    else if (S_ISFIFO(st.st_mode))
        kind = QStringLiteral("a named pipe");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        kind = QStringLiteral("a device");
    else if (S_ISSOCK(st.st_mode))
        kind = QStringLiteral("a socket");
    return info.isSymLink() ? QStringLiteral("a link to ") + kind : kind;
}

QString sentence(const QString& path) {
    const QString kind = what(path);
    if (kind.isEmpty()) return {};
    return QStringLiteral("%1\nis %2, not a file.").arg(FolderNames::shown(path), kind);
}

}  // namespace NotAFile
