#pragma once

#include "printer/model/TapeModel.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Machine;
class QIODevice;

// The paper tape as a plain UTF-8 text file: a title line, the date and time
// of writing, "Number of Lines =" with the last row index, then one line per
// row, left cell and right cell joined by a Tab. Every line ends with a line
// end, the last one too: with the count, that is how a reader knows the
// file's end, so that a file cut inside its last row ("5.0" left of
// "5.0000") is damaged as one cut inside any other. The right cell's
// alignment is not kept: rows read back are right-aligned. No line is longer than
// Bounds::kTextLineBytes: the writer cuts each column to Bounds::kLine, and
// the reader refuses a file with a longer line.
namespace TapeFile {

inline constexpr char kTitle[] = "QX-ZTK Paper Tape";
inline constexpr char kAutoName[] = "PaperTape-ZTK.txt";

// Writes the whole file; false when the device refused a byte.
bool write(QIODevice& device, const TapeModel::Rows& rows, const QDateTime& when);

// What a tape file holds.
struct Contents {
    // The rows, at most the newest TapeModel::kMaxRows of them; none when the
    // file announces no rows (count below 0) or ends before its count line:
    // the tape is then left as it is. Reading stops at the end of the file
    // whatever the count claims.
    std::optional<TapeModel::Rows> rows;
    // The file is not whole as the writer makes it: another title, no count
    // line, a count that is no number, fewer or more rows than it announces,
    // a last line without its line end, or a row longer than a row keeps.
    // Whatever rows it holds are read all the same.
    bool damaged = false;
    // The oldest rows of a file that holds more than the roll: left out.
    qint64 leftOut = 0;
    // The file begins with the tape's title line (a byte order mark before
    // it aside): a tape file, whole or not.
    bool titled = false;
    // The line (from 1) longer than Bounds::kTextLineBytes where reading
    // stopped: the file is refused (no rows, damaged). 0 when none was.
    qint64 longLine = 0;
    // The file holds no line at all.
    bool empty = false;
    // Of a damaged file with a count: fewer rows follow its count line than
    // it announces, more do (those after the count are not read), or its last
    // row has no line end (it was cut inside it).
    bool fewerRows = false;
    bool moreRows = false;
    bool lastRowCut = false;
    // A row taken has a column longer than a tape row keeps, which was cut
    // to fit: the file is damaged, as no writer makes it.
    bool rowCut = false;
};
Contents read(QIODevice& device);

// "<preferences folder>/TVK Software/ZTK/PaperTape-ZTK.txt", or "" when the
// platform names no preferences folder.
QString automaticPath();

// Writes the tape to path atomically (AtomicSave): the file is replaced only
// when every byte was written, and keeps its permissions. automatic makes the
// folders of the automatic file first.
bool save(const TapeModel& tape, const QString& path, bool automatic);
// Replaces the tape's rows with those of the plain file at path, the last row
// becoming the current one. False, with the tape unchanged, when the file
// cannot be read or holds no rows to take. *damaged (optional) tells whether
// the file was there but could not be opened or read whole; *leftOut
// (optional) how many of its oldest rows the roll could not hold.
bool load(TapeModel& tape, const QString& path, bool* damaged = nullptr, qint64* leftOut = nullptr);
// Appends the rows of the tape file at path after the tape's own, as if they
// were printed one after another (TapeModel::append), and returns how many
// rows the file holds; -1, with the tape unchanged, when it holds no rows to
// take, or is refused: no plain file (a folder, a pipe, a device), a file
// that cannot be opened, one that is no tape file (another first line), one
// with a line longer than any of a tape file, or a damaged one with no row to
// take. *refusal (optional) then says why. A damaged file whose rows were
// read all the same is no refusal: *damage (optional) says what of it was
// taken, "" for a whole file.
qint64 append(TapeModel& tape, const QString& path, QString* refusal = nullptr,
              QString* damage = nullptr);

// The tape's save and load: save or read; the automatic file (ask false) or
// one the user chooses (ask true). The automatic file's rows replace the
// tape's (the tape is empty at start); a chosen file's rows are appended to
// it. Every failure, a cancelled chooser included, leaves the tape as it was
// and returns false; a chosen file that is refused, or that could not be
// written (a read-only folder, a full disk, a pipe), is told to the user. A
// file longer than the roll gives its newest rows, and the user is told how
// many older ones were left out. An automatic file that could not be read
// whole, or that is longer than the roll, is copied aside whole before the
// quit could replace it (m.kept; the copies of a long one marked "long"), and
// the same message tells the user where.
bool FileTapeText(Machine& m, bool save, bool ask);

}  // namespace TapeFile
