#pragma once

#include "printer/model/TapeModel.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class Machine;
class QIODevice;

// The paper tape as a plain UTF-8 text file: a title line, the date and time
// of writing, "Number of Lines =" with the last row index, then one line per
// row, left cell and right cell joined by a Tab. The right cell's alignment is
// not kept: rows read back are right-aligned.
namespace TapeFile {

inline constexpr char kTitle[] = "QX-ZTK Paper Tape";
inline constexpr char kAutoName[] = "PaperTape-ZTK.txt";

// Writes the whole file; false when the device refused a byte.
bool write(QIODevice& device, const std::vector<TapeModel::Row>& rows, const QDateTime& when);

// The rows of a tape file, or none when the file announces no rows (count
// below 0) or ends before its count line: the tape is then left as it is.
// Reading stops at the end of the file whatever the count claims.
std::optional<std::vector<TapeModel::Row>> read(QIODevice& device);

// "<preferences folder>/TVK Software/ZTK/PaperTape-ZTK.txt", or "" when the
// platform names no preferences folder.
QString automaticPath();

// Writes the tape to path atomically; the file is replaced only when every
// byte was written. The automatic file is kept out of reach of other users'
// writes.
bool save(const TapeModel& tape, const QString& path, bool automatic);
// Replaces the tape's rows with those of the file at path, the last row
// becoming the current one. False, with the tape unchanged, when the file
// cannot be read or holds no rows to take.
bool load(TapeModel& tape, const QString& path);

// The tape's save and load: save or read; the automatic file (ask false) or
// one the user chooses (ask true). Every failure, a cancelled chooser
// included, leaves the tape as it was and returns false.
bool FileTapeText(Machine& m, bool save, bool ask);

}  // namespace TapeFile
