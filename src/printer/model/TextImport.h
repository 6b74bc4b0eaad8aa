#pragma once

#include "core/Bounds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Machine;
class QIODevice;

// Reads a text export back into the machine. Only an export is read: a file
// whose first line does not begin with the export's header is refused
// (read()), as any other text file would act on every line that begins like
// a record. The first two lines (the header and the empty line after it) are
// no records; the header's end may tell the marks the values were written
// with (TextExport::headerMarks). Every further line is a record, known by
// the first three characters of its first Tab-separated field, letter case
// aside ("Reg", "Fla", "key", ...), and applied in file order. Unknown lines
// are passed over. The whole file is read and split before anything changes,
// so a file that is refused changes nothing: one larger than kMaxBytes (the
// size bounds the import, not a count of lines, so that every tape the
// export writes comes back), one that could not be read whole, one with a
// line longer than any of an export (Bounds::kTextLineBytes), one that is not
// UTF-8 text, as every export is, and one without the header.
//
// Records are split at LF. A file whose first line ends with CRLF loses one
// CR at the end of every record. In a file with LF line ends (as the export
// writes them) a CR inside a field (a multi-line script or comment, an ALPHA
// text with character 13) stays in it; a CR at the end of a record whose
// last field cannot hold one (a flag, a value, a heading) is a line end, and
// shows that the records end with CRLF: then every record loses one. A file
// without a single LF but with CRs is a legacy export with CR line ends and
// is split at its CRs.
//
// What the records may name is bounded: registers 0..998 (the register array
// grows up to there, never shrinks), flags 0..55, the 34 USER assignments of
// the active array; anything outside is passed over. "Prg.Line" records go to
// the program that a "Name" record of this same file made current, and are
// passed over before any; the line is all of the record after its first Tab,
// since a script or a comment may hold Tabs of its own. The import adds no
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

inline constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
inline constexpr int kMaxRegister = Bounds::kRegisters - 1;

// The records of a file's bytes, or none when they are not UTF-8 text. A
// last line end ends the last record and opens none.
std::optional<QStringList> lines(const QByteArray& bytes);

// The first line (from 1) of bytes that is not UTF-8 text; 0 when all are.
qsizetype firstLineNotText(const QByteArray& bytes);

// Reads at most kMaxBytes from device: the records, or none when it holds
// more, cannot be read whole, is not text or does not begin with the
// export's header; *refusal (optional) then says why, in a sentence about
// name.
std::optional<QStringList> read(QIODevice& device, const QString& name = QString(),
                                QString* refusal = nullptr);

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
    // lines (from 1): the first kNamedUnread of them, each cut to
    // kShownUnread characters, and how many there were.
    struct Unread {
        qsizetype line;
        QString text;
        bool beyondRange = false;  // a number, but beyond +-9.999999999E99
    };
    static constexpr qsizetype kNamedUnread = 10;
    QList<Unread> unread;
    qsizetype unreadCount = 0;
    // The header named no marks, and the marks assumed decided how a value
    // was read: the radix the numbers were read with ("." when point), and
    // whether the file's flag 28 told it (else the calculator's flag did).
    struct Assumed {
        bool point;
        bool fromFile;
    };
    std::optional<Assumed> assumed;
};

inline constexpr qsizetype kShownUnread = 40;

// What the user is told at the end: which marks were assumed when the header
// named none and they decided a value, one line per bound at which records were left out, and then
// the values that could not be read; "" when there is nothing to tell.
QString leftOutMessage(const Applied& applied);

// Applies the records after the first two, then leaves the program pointer
// at the top of user memory (module 0, no program, line -1). Draws nothing.
Applied apply(Machine& m, const QStringList& records);

// Reads the file at path and applies it; none, with the machine unchanged,
// when it is no plain file, cannot be opened or read is refused by read();
// *refusal (optional) then tells the user why.
std::optional<Applied> importFile(Machine& m, const QString& path, QString* refusal = nullptr);

}  // namespace TextImport
