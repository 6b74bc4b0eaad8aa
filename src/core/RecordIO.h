#pragma once

#include "core/FileResult.h"

#include <QString>
#include <QStringView>

#include <functional>

class BinaryCodec;
class QIODevice;
class Machine;
class ModuleClass;
class OverlayClass;
class ProgramClass;
namespace FileTypes {
struct FileType;
}

// The bodies of the program, overlay and module records and the own-file
// steps the three record routines share. Nothing here shows a message: a
// reader returns the text the user is to see ("" when the record was read),
// so that a record nested in a module, a memory image or the preferences is
// reported once, by whoever started the read.
//
// Readers change their target only after the whole record was read; a module
// whose embedded program or overlay fails is a failed module. The counts and
// texts are bounded as Bounds says: a writer fails on a count its reader
// would refuse, and a reader refuses a file whose count, name, line or key
// assignment is beyond its bound, and names the bound. A file whose header is
// the record's own but whose body ends too soon or does not read is the
// calculator's, cut short or damaged, and is told so: only a wrong header
// tells a file of another kind. A reader also keeps out of them what would
// cross a record of the text export: names and key assignments keep only the calculator's
// characters (Bounds::name), and a line's line feeds become the CR that ends
// a line inside a record (ProgramLine::kept).
namespace RecordIO {

QString wrongFileMessage(bool module);
QString cantOperateMessage(const QString& path);
// The refusal of a file in which a key of holder ("its overlay \"A\"")
// holds more than a key keeps; entry is the key's assignment as the file
// holds it.
QString keyBeyond(const QString& holder, QStringView entry);
// The refusal of a file of ours whose reading failed (in) inside part ("its
// program \"AREA\"", "its data registers"): one that ends too soon is cut
// short or damaged, one that holds what no file of ours holds is damaged.
QString damagedMessage(const BinaryCodec& in, const QString& part);

QString readProgram(BinaryCodec& in, ProgramClass& into);
void writeProgram(BinaryCodec& out, const ProgramClass& program);

// An overlay always comes out with exactly 34 entries.
QString readOverlay(BinaryCodec& in, OverlayClass& into);
void writeOverlay(BinaryCodec& out, const OverlayClass& overlay);

// Reads the record's fields (not FilePath nor NeedSave, which the routine
// sets afterwards). The module's programs and overlays are new records.
QString readModule(BinaryCodec& in, ModuleClass& into);
// The same inside another file of ours: within names the part of it the
// record is (a memory image's "its program memory"), which a wrong header
// shows damaged.
QString readModuleWithin(BinaryCodec& in, ModuleClass& into, const QString& within);
void writeModule(BinaryCodec& out, const ModuleClass& module);

// Reads or writes a record inside a stream that holds others (a module's
// file, a memory file): Failed when there is no stream, a byte could not be
// written, or the read found a fault, which is then shown.
FileResult embeddedFile(Machine& m, bool save, QIODevice* stream,
                        const std::function<void(BinaryCodec&)>& write,
                        const std::function<QString(BinaryCodec&)>& read);

struct OwnFile {
    const FileTypes::FileType& type;
    QString what;         // "Program", for the chooser captions
    QString defaultName;  // offered by the save chooser
};

// Reads the record's own file: the stored path when there is one (no chooser;
// an unusable path is forgotten), else the file the user opens; the first
// chooser after a start that told of kept files opens in their folder
// (VarsSimulator::KeptFolder). filePath names the file taken, even when
// reading it fails. Why a file could not be read is shown, or, when fault is
// given, put there for the caller to show with its own words, in one message.
FileResult readOwnFile(Machine& m, QString& filePath, const OwnFile& kind,
                       const std::function<QString(BinaryCodec&)>& read, QString* fault = nullptr);
// Writes the record's own file: the stored path when it names a file, else
// the one the user chooses. The old file stays intact unless every byte of
// the new one was written.
FileResult writeOwnFile(Machine& m, QString& filePath, const OwnFile& kind,
                        const std::function<void(BinaryCodec&)>& write);

}  // namespace RecordIO
