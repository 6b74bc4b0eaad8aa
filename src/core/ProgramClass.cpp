/*
 * Moves one program record to or from storage through RecordIO, passing the same record writer and
 * reader as callbacks whether the bytes go through the caller's stream or the program's own file.
 */
#include "core/ProgramClass.h"

#include "core/BinaryCodec.h"
#include "core/FileTypes.h"
#include "core/Machine.h"
#include "core/RecordIO.h"

FileResult ProgramClass::ProgramFile(Machine& m, bool save, bool embedded, QIODevice* stream,
                                     const QString&) {
    if (embedded)
        return RecordIO::embeddedFile(
            m, save, stream, [this](BinaryCodec& out) { RecordIO::writeProgram(out, *this); },
            [this](BinaryCodec& in) { return RecordIO::readProgram(in, *this); });

    const RecordIO::OwnFile kind{FileTypes::FProgram(), QStringLiteral("Program"),
                                 FileTypes::FProgram().fileName(Name)};
    // FilePath goes by reference: a path chosen in the dialog stays there even when the write then
    // fails.
    if (save)
        return RecordIO::writeOwnFile(
            m, FilePath, kind, [this](BinaryCodec& out) { RecordIO::writeProgram(out, *this); });
    return RecordIO::readOwnFile(
        m, FilePath, kind, [this](BinaryCodec& in) { return RecordIO::readProgram(in, *this); });
}
