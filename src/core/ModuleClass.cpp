#include "core/ModuleClass.h"

#include "core/BinaryCodec.h"
#include "core/FileTypes.h"
#include "core/Machine.h"
#include "core/RecordIO.h"

#include <QFileInfo>

FileResult ModuleClass::ModuleFile(Machine& m, bool save, bool embedded, QIODevice* stream,
                                   const QString& fileItem) {
    FileResult result = FileResult::Failed;
    if (embedded) {
        if (!stream) return FileResult::Failed;
        BinaryCodec io(stream);
        if (save) {
            RecordIO::writeModule(io, *this);
            if (!io.ok()) return FileResult::Failed;
        } else if (const QString fault = RecordIO::readModule(io, *this); !fault.isEmpty()) {
            m.dialogs().message(fault);
            return FileResult::Failed;
        }
        FilePath = fileItem.isEmpty() ? QString() : QFileInfo(fileItem).absoluteFilePath();
        result = FileResult::Done;
    } else {
        const RecordIO::OwnFile kind{FileTypes::FModule(), QStringLiteral("Module"),
                                     QStringLiteral("Untitled.azt")};
        if (save)
            result = RecordIO::writeOwnFile(
                m, FilePath, kind, [this](BinaryCodec& out) { RecordIO::writeModule(out, *this); });
        else
            result = RecordIO::readOwnFile(m, FilePath, kind, [this](BinaryCodec& in) {
                return RecordIO::readModule(in, *this);
            });
    }
    if (result == FileResult::Done) NeedSave = false;
    return result;
}
