/*
 * Moves one module to or from a caller's stream or its own file, handing RecordIO the lambdas that
 * code the record, then settles which file the module belongs to and whether it still needs
 * saving.
 */
#include "core/ModuleClass.h"

#include "core/BinaryCodec.h"
#include "core/FileTypes.h"
#include "core/Machine.h"
#include "core/RecordIO.h"

#include <QFileInfo>

FileResult ModuleClass::ModuleFile(Machine& m, bool save, bool embedded, QIODevice* stream,
                                   const QString& fileItem, QString* fault) {
    FileResult result = FileResult::Failed;
    if (embedded) {
        result = RecordIO::embeddedFile(
            m, save, stream, [this](BinaryCodec& out) { RecordIO::writeModule(out, *this); },
            [this](BinaryCodec& in) { return RecordIO::readModule(in, *this); });
        // Leaving here keeps FilePath and NeedSave as they were when the embedded transfer did not
        // finish.
        if (result != FileResult::Done) return result;
        FilePath = fileItem.isEmpty() ? QString() : QFileInfo(fileItem).absoluteFilePath();
    } else {
        const RecordIO::OwnFile kind{FileTypes::FModule(), QStringLiteral("Module"),
                                     FileTypes::FModule().fileName(Name)};
        if (save)
            result = RecordIO::writeOwnFile(
                m, FilePath, kind, [this](BinaryCodec& out) { RecordIO::writeModule(out, *this); });
        else
            result = RecordIO::readOwnFile(
                m, FilePath, kind,
                [this](BinaryCodec& in) { return RecordIO::readModule(in, *this); }, fault);
    }
    // An own-file transfer gets here whatever its result, so a module whose write failed stays
    // marked unsaved.
    if (result == FileResult::Done) NeedSave = false;
    return result;
}
