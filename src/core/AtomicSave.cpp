#include "core/AtomicSave.h"

#include "core/FolderNames.h"
#include "core/NotAFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AtomicSave {

namespace {

// Asks the system to put the written bytes on the disk, and says whether it
// could. Qt syncs on commit as well but ignores the answer, which is where a
// disk that fills up late says so.
bool syncToDisk(QSaveFile& file) {
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

// The letters QSaveFile puts after "<file name>." in its temporary file's
// name.
constexpr int kTempLetters = 6;

bool isTempSuffix(QStringView suffix) {
    if (suffix.size() != kTempLetters) return false;
    for (QChar c : suffix)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

// Not following a link: what it points to is not ours to remove.
bool isRegularFile(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#else
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
#endif
}

}  // namespace

int removeLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !isTempSuffix(QStringView(name).mid(prefix.size())))
            continue;
        const QString leftover = folder.filePath(name);
        if (isRegularFile(leftover) && QFile::remove(leftover)) ++removed;
    }
    return removed;
}

QString whyNot(const QString& path) {
    if (const QString kind = NotAFile::sentence(path); !kind.isEmpty()) return kind;
    const QString folder = QFileInfo(path).absolutePath();
    // A folder not there yet is made at the save: the first part of its path
    // that is there must be a folder.
    for (QString at = folder;;) {
        const QFileInfo info(at);
        if (info.exists() || info.isSymLink()) {
            if (!info.isDir()) {
                const QString kind = NotAFile::what(at);
                return QStringLiteral("%1\ncannot be made: %2\nis %3, not a folder.")
                    .arg(FolderNames::shown(path), FolderNames::shown(at),
                         kind.isEmpty() ? QStringLiteral("a file") : kind);
            }
            break;
        }
        const QString up = info.absolutePath();
        if (up == at) break;
        at = up;
    }
    const QString shown = FolderNames::shown(path);
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral("%1\ncannot be written: its folder does not take new files.")
            .arg(shown);
    return QStringLiteral("%1\ncould not be written whole: the disk may be full.").arg(shown);
}

bool isSaveTarget(const QString& path) {
    const QFileInfo info(path);  // follows links
    if (info.exists()) return info.isFile();
    return !info.isSymLink();  // a link to nothing leads to no file of ours
}

Outcome write(const QString& path, const std::function<bool(QIODevice&)>& body) {
    if (!isSaveTarget(path)) return Outcome::CannotCreate;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Outcome::CannotCreate;
    // The last buffered bytes only meet the disk at the flush; commit() would
    // rename a short temporary file over the target if its own flush failed,
    // so every step is checked here, before it.
    const bool written =
        body(file) && file.flush() && file.error() == QFileDevice::NoError && syncToDisk(file);
    if (!written) {
        file.cancelWriting();  // the temporary file goes with the object
        return Outcome::WriteFailed;
    }
    return file.commit() ? Outcome::Written : Outcome::WriteFailed;
}

}  // namespace AtomicSave
