#pragma once

#include <QString>
#include <QStringList>

class Machine;
class NamedTexts;
class QIODevice;
struct VarsCalculator;

namespace General {

// Writes (save) or reads one memory image at the stream's current position:
// the header "ZTK", whether the registers and whether the program memory
// follow, then the ALPHA register, the data registers and the stack, then the
// user memory as an embedded module. When writing, registers and
// programMemory choose the parts; when reading, the file's own flags decide.
// A read changes the machine only after the whole image was read, and then
// keeps the program pointer on records that exist; when the current overlay
// was the user memory's, the new memory's at its index (the last when it has
// fewer) becomes current. An image that a WriteWholeMemory state follows
// brings that state back too. Whatever follows the image otherwise is left
// unread. The stream stays open: its owner closes or commits it.
bool MemFile(Machine& m, bool save, QIODevice* stream, bool registers = true,
             bool programMemory = true);

// MemFile's read, telling no one: false, with why it failed in *fault (the
// words MemFile shows), when the stream holds no whole image. A register or
// stack cell tagged a number whose number is not read whole (a damaged
// byte) keeps its text instead, and *unread names each such cell
// (UnreadCellsText), "" when there is none: MemFile shows it after the load.
// An image that holds more than the calculator keeps (an ALPHA register or a
// count of data registers beyond Bounds) is refused so, the bound named,
// unless leftOut is given: then what fits is read (the last characters of
// ALPHA, as the register keeps them, and the first registers) and what was
// left out is told there, one sentence each, the bound named.
bool ReadMemImage(Machine& m, QIODevice* stream, QString* fault = nullptr,
                  QString* unread = nullptr, QStringList* leftOut = nullptr);
// What the user is told of such cells, each named with its register ("Reg(01)",
// "X", "Last X") as the text export names it; "" for none.
QString UnreadCellsText(const NamedTexts& cells);

// Writes the image as MemFile does, leaving the machine exactly as it is:
// the user memory is stored under its fixed names whatever it is called now.
bool WriteMemImage(const Machine& m, QIODevice* stream, bool registers = true,
                   bool programMemory = true);
// The same from a calculator state.
bool WriteMemImage(const VarsCalculator& c, QIODevice* stream, bool registers = true,
                   bool programMemory = true);

// What a write of the user memory's image by MemFile leaves in the running
// machine: the user memory under its fixed names, of no file, with nothing
// unsaved.
void MarkMemoryStored(Machine& m);

// The memory as a memory file holds it whole, for a memory kept where the
// preferences file could not be written: the image of both parts, and after
// it what the preferences file keeps of the calculator beside its image (the
// first statistics register, the flags but the transient ones, the active
// USER assignments), which File > Load Memory File brings back with the rest.
// The user memory is written as it was last committed: the editor's drafts
// are kept apart (EditorDrafts). A reader of the image alone reads it as any
// memory file.
bool WriteWholeMemory(const Machine& m, QIODevice* stream);

// Why the memory image of these parts cannot be written: the counts beyond
// what a file keeps (Bounds), one line each, in words for the user; "" when
// every count fits.
QString ImageOverflow(const Machine& m, bool registers, bool programMemory);

// A memory file of the user's choosing: written atomically (the old file
// stays as it was unless the new one was written whole) or read. Both report
// failure by their result; the caller shows its own message.
bool SaveMemFile(Machine& m, const QString& path, bool registers, bool programMemory);
bool LoadMemFile(Machine& m, const QString& path);

// Moves the program pointer (currMod, currPrg, currLine) to the top of user
// memory when it names no existing program, and to the top of its program
// when only the line is out of reach.
void ClampProgramPointer(Machine& m);

}  // namespace General
