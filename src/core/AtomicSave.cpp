#include "core/AtomicSave.h"

#include <QSaveFile>

namespace AtomicSave {

Outcome write(const QString& path, const std::function<bool(QIODevice&)>& body) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Outcome::CannotCreate;
    if (!body(file)) {
        file.cancelWriting();  // the temporary file goes with the object
        return Outcome::WriteFailed;
    }
    return file.commit() ? Outcome::Written : Outcome::WriteFailed;
}

}  // namespace AtomicSave
