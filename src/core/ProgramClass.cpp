#include "core/ProgramClass.h"

#include "core/BinaryCodec.h"
#include "core/FileTypes.h"
#include "core/Machine.h"
#include "core/RecordIO.h"

FileResult ProgramClass::ProgramFile(Machine& m, bool save, bool embedded, QIODevice* stream,
                                     const QString&) {
    if (embedded) {
        if (!stream) return FileResult::Failed;
        BinaryCodec io(stream);
        if (save) {
            RecordIO::writeProgram(io, *this);
            return io.ok() ? FileResult::Done : FileResult::Failed;
        }
        if (const QString fault = RecordIO::readProgram(io, *this); !fault.isEmpty()) {
            m.dialogs().message(fault);
            return FileResult::Failed;
        }
        return FileResult::Done;
    }

    const RecordIO::OwnFile kind{FileTypes::FProgram(), QStringLiteral("Program"),
                                 QStringLiteral("Untitled.pzt")};
    if (save)
        return RecordIO::writeOwnFile(
            m, FilePath, kind, [this](BinaryCodec& out) { RecordIO::writeProgram(out, *this); });
    return RecordIO::readOwnFile(
        m, FilePath, kind, [this](BinaryCodec& in) { return RecordIO::readProgram(in, *this); });
}
