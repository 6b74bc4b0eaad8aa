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

// The length of the UTF-8 sequence that begins at bytes[at]; 0 where none
// does (a byte that is no UTF-8, an overlong form, a surrogate), as Qt's
// decoder reads it.
int sequenceAt(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&bytes](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(at);
    if (lead < 0x80) return 1;
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (int i = 1; i < length; ++i) {
        const uchar next = byte(at + i);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The bytes escaped() wrote as \xHH back in their places. Only bytes that
// are no ASCII are written so: a \x before anything else stays as it is.
QByteArray unescaped(const QByteArray& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bool ok = false;
            const int value = text.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && value >= 0x80 && value <= 0xFF) {
                bytes += char(value);
                i += 3;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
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

QString unreachable(const QByteArray& path) {
    // Up the path to what stands there: the path itself (something that is
    // no folder, or one that cannot be opened), or the folder where making
    // the rest failed.
    QByteArray at = path;
    struct stat st {};
    while (::stat(at.constData(), &st) != 0) {
        const qsizetype slash = at.lastIndexOf('/');
        at = slash <= 0 ? QByteArray("/") : at.left(slash);
        if (at == "/") break;
    }
    const int fd = ::open(at.constData(), O_PATH);
    if (fd < 0) return {};
    const QString name = QLatin1String(kThroughDescriptor) + QString::number(fd);
    if (!QFileInfo::exists(name)) {
        ::close(fd);
        return {};
    }
    QByteArray rest = path.mid(at.size());
    if (!rest.isEmpty() && !rest.startsWith('/')) rest.prepend('/');
    return name + escaped(rest);
}

QByteArray systemPath(const QString& path) {
    QString rest;
    if (const int fd = descriptorOf(path, &rest); fd >= 0) {
        const QByteArray folder = folderOf(fd);
        // The root, which ends with its separator, takes the rest's own.
        if (!folder.isEmpty())
            return folder.chopped(folder.endsWith('/') && rest.startsWith(QLatin1Char('/')) ? 1
                                                                                            : 0) +
                   unescaped(QFile::encodeName(rest));
    }
    return QFile::encodeName(path);
}

QString escaped(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        if (const int length = sequenceAt(bytes, i)) {
            text += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        } else {
            text += QStringLiteral("\\x") +
                    QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
            ++i;
        }
    }
    return text;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(escaped(systemPath(path)));
}

}  // namespace FolderNames
