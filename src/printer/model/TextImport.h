#pragma once

#include "core/Bounds.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/NamedTexts.h"
#include "printer/model/TapeModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Machine;
class QIODevice;

// Reads a text export back into the machine. Only an export is read: a file
// whose first line does not begin with the export's header is refused, as
// any other text file would act on every line that begins like a record. The
// first two lines (the header and the empty line after it) are no records;
// the header's end may tell the marks the values were written with
// (TextExport::headerMarks). Every further line is a record, known by the
// first three characters of its first Tab-separated field, letter case aside
// ("Reg", "Fla", "key", ...), and applied in file order. Unknown lines are
// passed over.
//
// A file is read a line at a time, twice: once to know that it is an export
// and what its records tell of it as a whole, then to apply them to a copy
// of what they change, which the machine takes at the end. So a file that is
// refused changes nothing, and the import holds no more than one line of the
// file besides what the memory will keep: every export the calculator writes
// comes back, however large, and a file of more records than any export
// costs no more (the tape keeps its newest rows, the registers end at their
// bound). Refused: a file larger than any export can be (kMaxBytes), one that
// could not be read whole, one with a line longer than any of an export
// (Bounds::kTextLineBytes), one that is not UTF-8 text, as every export is,
// and one without the header.
//
// Records are split at the line end the first line ends with. After LF (as
// the export writes them) a CR inside a field (a multi-line script or
// comment, an ALPHA text with character 13) stays in it; a CR at the end of a
// record whose last field cannot hold one (a flag, a value, a heading) is a
// line end, and shows that the records end with CRLF: then every record loses
// one. After CRLF every line loses its last CR. A first line that ends with a
// CR alone is that of a legacy export with CR line ends: the file is split at
// its CRs.
//
// What the records may name is bounded: registers 0..998 (the register array
// grows up to there, never shrinks), flags 0..55, the 34 USER assignments of
// the active array; anything outside is passed over. "Prg.Line" records go to
// the program that a "Name" record of this same file made current, and are
// passed over before any; the line is all of the record after its first Tab,
// since a script or a comment may hold Tabs of its own, and is kept as
// written: one that a run cannot enter (a number line no key makes) is named
// with its line. The import adds no
// program beyond the memory's Bounds::kPrograms and no line beyond a
// program's Bounds::kLines: the records past a bound are passed over, and the
// result tells which bound stopped them. The tape keeps its newest
// TapeModel::kMaxRows rows, and the result tells how many of the file's
// older ones were left out. A number is read as it was written
// (ValueInput::number): where its marks leave it open whether "12,345" is
// grouped, the radix the header tells decides; in an older export that tells
// none, the file's own record of flag 28, wherever it stands, else the
// calculator's flag 28 at the start of the import; where that decided how a
// value was read, the result says which marks were assumed. A value that is no number read whole
// ("12 apples", digits of another script), or a number beyond the range of stored numbers
// (7249E99), leaves its register as it was, and the result names it with its
// line; one below the range is 0. ALPHA keeps its first 24 characters; a
// quoted text (ALPHA, a text cell) is what stands between the first and the
// last double quote, so one that holds quotes comes back whole; texts keep
// only the calculator's characters (ValueInput::cellText; a program line
// keeps its comment separator, its CRs and its Tabs) and are cut to what
// their place keeps: a register cell, a name, a line, a key assignment's
// field, a tape row's column (Bounds).
namespace TextImport {

inline constexpr int kMaxRegister = Bounds::kRegisters - 1;

// The most records an export can hold: the header lines; ALPHA, the stack
// with its heading, LAST X, the registers and the flags, each part closed by
// an empty line; the programs' heading, and each program's name, lines and
// closing line; the USER assignments with their two headings and closing
// line; and the tape's heading and rows.
inline constexpr qint64 kMaxRecords = 2 + 2 + 6 + 2 + (Bounds::kRegisters + 1) +
                                      (Flags::kCount + 1) + 1 +
                                      qint64(Bounds::kPrograms) * (1 + qint64(Bounds::kLines) + 1) +
                                      (2 + KeyTable::kAssignable + 1) + (1 + TapeModel::kMaxRows);
// No export is larger: each of its records is a line of ours with its end.
inline constexpr qint64 kMaxBytes = kMaxRecords * (Bounds::kTextLineBytes + 1);
static_assert(kMaxBytes / (Bounds::kTextLineBytes + 1) == kMaxRecords);

// The records of a file's bytes (lines() splits them as the import does), or
// none when they are not UTF-8 text or hold a line longer than any of an
// export.
std::optional<QStringList> lines(const QByteArray& bytes);

struct Applied {
    // Flag 55 (printer present) changed: the face must be laid out again.
    bool printerChanged = false;
    // The records passed over because the memory was full: programs beyond
    // the bound, lines beyond a program's bound, registers beyond the last.
    struct LeftOut {
        bool programs = false;
        bool lines = false;
        bool registers = false;
        // The oldest tape rows of a file that holds more than the roll.
        qint64 tapeRows = 0;
    } leftOut;
    // The values that are no number the import could read whole, with their
    // lines (from 1), a number beyond +-9.999999999E99 said to be so.
    NamedTexts unread;
    // The texts longer than their places keep (ALPHA, a register, a name, a
    // program line, a key's field, a tape row's column), taken cut as far as
    // their places keep, with their lines and how much was kept: unlike a
    // file of records, the import takes what it can and says so.
    NamedTexts cut;
    // The program lines taken as written that cannot run so (a number line
    // no key makes, a word that names no function), with their lines and
    // what is wrong with each.
    NamedTexts faultyLines;
    // The header named no marks, and the marks assumed decided how a value
    // was read: the radix the numbers were read with ("." when point), and
    // whether the file's flag 28 told it (else the calculator's flag did).
    struct Assumed {
        bool point;
        bool fromFile;
    };
    std::optional<Assumed> assumed;
};

// What the user is told at the end: which marks were assumed when the header
// named none and they decided a value, one line per bound at which records were left out, then
// the values that could not be read and the program lines that cannot run as written; "" when there
// is nothing to tell.
QString leftOutMessage(const Applied& applied);

// Reads a program line as the import keeps it: puts in line the line a
// program holds of it (the line the keys make of a text written otherwise),
// and says what is wrong with one that cannot run as it is written
// (Calculator::LineFaults::read, which the command gives); "" when it can.
// The import keeps such a line as written and names it. None reads no line.
using LineFaultText = std::function<QString(QString& line)>;

// Applies the records after the first two, then leaves the program pointer
// at the top of user memory (module 0, no program, line -1). Draws nothing.
Applied apply(Machine& m, const QStringList& records, const LineFaultText& faultOf = {});

// Reads device from where it stands (reading it twice: it must be able to
// seek back there) and applies it; none, with the machine unchanged, when it
// is refused, and *refusal (optional) then says why, in a sentence about
// name.
std::optional<Applied> importFrom(Machine& m, QIODevice& device, const QString& name,
                                  QString* refusal = nullptr, const LineFaultText& faultOf = {});

// Reads the file at path and applies it; none, with the machine unchanged,
// when it is no plain file, cannot be opened or is refused by importFrom();
// *refusal (optional) then tells the user why.
std::optional<Applied> importFile(Machine& m, const QString& path, QString* refusal = nullptr,
                                  const LineFaultText& faultOf = {});

}  // namespace TextImport
