#include "core/FolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace FolderNames {

namespace {

constexpr char kThroughDescriptor[] = "/proc/self/fd/";

// Makes the folder at path and those above it that are missing.
bool makeFolders(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray upTo = slash < 0 ? path : path.left(slash);
        if (!upTo.isEmpty() && ::mkdir(upTo.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0) return true;
    }
}

// The descriptor's number and the rest of the path after it, for a name
// through a descriptor; -1 for any other path.
int descriptorOf(const QString& path, QString* rest) {
    const QString prefix = QLatin1String(kThroughDescriptor);
    if (!path.startsWith(prefix)) return -1;
    qsizetype end = path.indexOf(QLatin1Char('/'), prefix.size());
    if (end < 0) end = path.size();
    bool ok = false;
    const int fd = QStringView(path).mid(prefix.size(), end - prefix.size()).toInt(&ok);
    if (!ok || fd < 0) return -1;
    *rest = path.mid(end);
    return fd;
}

// The path of the folder a descriptor holds, as the system names it.
QByteArray folderOf(int fd) {
    const QByteArray link = kThroughDescriptor + QByteArray::number(fd);
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size()) return {};
    target.truncate(n);
    return target;
}

}  // namespace

bool nameable(const QByteArray& path) {
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

QString reach(const QByteArray& path) {
    if (nameable(path)) return QFile::decodeName(path);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 && !makeFolders(path)) return {};
    // Not closed on exec: a program started from here finds the same name
    // in its environment leading to the same folder.
    const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY);
    if (fd < 0) return {};
    // Without /proc the name leads nowhere.
    const QString name = QLatin1String(kThroughDescriptor) + QString::number(fd);
    if (!QFileInfo(name).isDir()) {
        ::close(fd);
        return {};
    }
    return name;
}

QByteArray systemPath(const QString& path) {
    QString rest;
    if (const int fd = descriptorOf(path, &rest); fd >= 0) {
        const QByteArray folder = folderOf(fd);
        if (!folder.isEmpty()) return folder + QFile::encodeName(rest);
    }
    return QFile::encodeName(path);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFile::decodeName(systemPath(path)));
}

}  // namespace FolderNames
