#include "core/AtomicSave.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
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

}  // namespace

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
