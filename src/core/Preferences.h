#pragma once

#include "core/EditorDrafts.h"
#include "core/ModuleClass.h"

#include <QString>

#include <functional>

class Machine;
class QIODevice;
struct VarsCalculator;
struct WorkbenchSettings;

// The preferences file: the simulator's settings, the program pointer, the
// flags, the key equivalences, the window places, the active USER
// assignments, the plugged modules' paths, the continuous memory image and,
// after it, records each known by its name: where the current overlay
// stands ("ZTKCur", which the next start makes current again), the editor's
// drafts while it holds any ("ZTKDft" for its program and overlay, "ZTKMDf"
// for a module it made and never stored, which the next start keeps as files
// of their own) and the plugged modules with changes their files lack
// ("ZTKChg", which the next start plugs in as they were, still marked). The
// user memory in the image and the modules of "ZTKChg" are those last
// committed (EditorDrafts). The
// workbench's font and window places are the application's
// (WorkbenchSettings), read and written here beside the machine's. It lives
// in "TVK Software/ZTK" under the user's generic configuration folder.
//
// A file of this program knows its own end. Its header is the format's,
// "ZTK1.0", in lower case, which readers that take the header in any case
// (as earlier builds of this program do) read as any; the records after its
// image are the overlay's place first, the drafts while there are any, and
// the modules' changes last, written also when no module has any: a file
// that lacks one of the two, holds one twice or goes on after the modules'
// changes is damaged. A file with the header in capitals (an earlier one,
// or another program's) may end after its image or after any whole record,
// each at most once.
namespace General {

QString PrefPath();

// Writes the preferences file atomically; false (after telling the user) when
// it could not be written whole, or may not be written (PrefWouldLoseUnread).
// Clears the transient states in the machine as it stores them cleared. The
// editor's drafts are not written: an end that writes this keeps them itself.
bool PrefSave(Machine& m, const WorkbenchSettings& w);
// Reads the preferences file when there is one; without one, or with one that
// cannot be used, every setting keeps its present (cold-start) value. A file
// that could not be read whole, or that holds more than the calculator keeps
// (whose memory comes in within the bounds), is kept aside (m.kept) before the
// user is told, in one message, where it was kept and what of it was loaded,
// the bounds named; one that could
// not be kept aside is left as it is, and no save of the run replaces it. A file that cannot be
// read at all (its permissions, or its folder's) is left where it is, unread (m.kept), and the user
// is told why. The editor's drafts the file held are kept as files of their own beside the notes of
// an end (EndNotes), which the start shows, and leave the file. A register whose number a damaged
// byte broke keeps its text, and is named (ReadMemImage).
void PrefLoad(Machine& m, WorkbenchSettings& w);

// Whether the preferences file cannot be written without losing one that
// could not be read: the start left it unread, or it (or its folder) cannot
// be read now. Every save refuses then, and the memory is kept elsewhere.
bool PrefWouldLoseUnread(const Machine& m);

// The continuous save's two halves. The file's bytes as PrefSave would write
// them, made from the machine as it stands without changing it: the
// transient states are stored cleared but stay as they are, and the user
// memory keeps whatever it is called. Empty when the state cannot be stored
// whole (a count beyond what the file keeps).
QByteArray PrefImage(const Machine& m, const WorkbenchSettings& w);
// The same with calc in place of the machine's calculator state (the program
// memory, the registers, the flags and the program pointer): the machine as
// a command would leave it, written without changing it.
QByteArray PrefImage(const Machine& m, const VarsCalculator& calc, const WorkbenchSettings& w);
// Writes such bytes to the preferences file atomically, telling no one;
// false when they were not written or may not be (PrefWouldLoseUnread).
bool PrefStore(const Machine& m, const QByteArray& image);

// What the preferences file on disk lacks of the machine as it stands, once a
// save of it has failed: nothing (the last save before the failure holds it
// all), the settings alone (the program pointer, the key equivalences, the
// window places and the like), or the memory too: the memory image, or the
// calculator's state beside it (the flags, the first statistics register,
// the USER assignments), all of which a memory file kept at an end holds
// (WriteWholeMemory). A file that cannot be read lacks it all.
enum class PrefLoss { None, Settings, Memory };
PrefLoss PrefLost(const Machine& m, const WorkbenchSettings& w);
// The same against a file's bytes on a device, of which no more is read than
// a file of the machine as it stands would hold.
PrefLoss PrefLostIn(const Machine& m, const WorkbenchSettings& w, QIODevice& onDisk);

// How much of a preferences file was taken: nothing (wrong header, damaged
// settings), the settings and modules without the memory image after them
// (which was damaged), the settings and the memory with what follows the
// image damaged (a record cut short or missing, one twice, or bytes that are
// no record: the records after the damage are then not taken), or all of
// it. Only a whole file is left in its place.
enum class PrefReadResult { Refused, SettingsOnly, DamagedEnd, Whole };

// The editor's drafts a file held, and where their records stand in it
// (from, to: the first byte and the one after the last; from below 0 without
// them, or when they are apart).
struct PrefDrafts {
    EditorDrafts::Drafts drafts;
    qint64 from = -1;
    qint64 to = -1;
};

// What a read met beside its result, for the one message about the file:
// why the memory image was not taken (SettingsOnly), in the words a memory
// file's load gives, and what the image held beyond what the calculator
// keeps (an ALPHA register or data registers past the bounds), which the read
// left out and kept the rest, one sentence each, the bound named.
struct PrefReadNotes {
    QString imageFault;
    QStringList leftOut;
};

// Plugs a listed module in again: the module read from path, or none when it
// cannot be read. The default reads the module's own file.
using ModuleOpener = std::function<ModulePtr(Machine& m, const QString& path)>;

// The same two on an open device. A read tells nothing of the file's own
// damage, which its result says (PrefLoad tells the user, in one message);
// a listed module that cannot be plugged in again is told as it is met. The
// modules come back in the order they were plugged in, those their own files
// gave and those the file kept with their changes alike, and the program
// pointer with them; drafts, when given, receives the editor's drafts, and
// unread what is to be told of registers that hold no number read whole
// (ReadMemImage), which PrefLoad shows.
bool PrefWrite(Machine& m, const WorkbenchSettings& w, QIODevice& device);
PrefReadResult PrefRead(Machine& m, WorkbenchSettings& w, QIODevice& device,
                        const ModuleOpener& openModule = {}, PrefDrafts* drafts = nullptr,
                        QString* unread = nullptr, PrefReadNotes* notes = nullptr);

}  // namespace General
