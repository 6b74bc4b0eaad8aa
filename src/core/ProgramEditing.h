#pragma once

#include <QString>

#include <optional>

class Machine;
struct VarsCalculator;

// Program lines of the user memory: recording, removing, showing, and the
// label search that moves the program pointer.
namespace ProgramEditing {

// Records a keyed line after the current line (starting a new program when
// none is current) and makes it current; the tape prints its instruction. A
// program that holds what a file keeps (Bounds::kLines) takes no more: the
// user is told, and the line is not recorded. Always 0.
int InsertLine(Machine& m, const QString& line);
// The line InsertLine records for a keyed one: a positive number without
// its sign ("+5" is 5), any other line as it stands.
QString StoredLine(const QString& line);
// Puts line, exactly as it stands (a script line, a comment after the line
// separator, an empty line), where InsertLine records a keyed one, as the
// program editor does: nothing is printed or shown. False, and nothing
// changed, when the program has no room left (NoRoomFor).
bool PlaceLine(Machine& m, const QString& line);
// The same in a calculator state of its own (a copy the running machine
// does not hold).
bool PlaceLine(VarsCalculator& c, const QString& line);
// What the user is told of a program that would hold more lines than a file
// keeps (Bounds::kLines): its name (none for a program yet to be made) and
// the lines it would have.
QString TooManyLines(const QString& program, qsizetype lines);
// The same for lines added where PlaceLine puts them (the current program of
// user memory, or a new one); none when they fit.
std::optional<QString> NoRoomFor(const VarsCalculator& c, qsizetype lines);
// Removes the current line (count 1) or a block of up to count lines.
void RemoveLine(Machine& m, int count);
// Cut in PRGM mode: removes the current line as the correction key does
// (RemoveLine with count 1), except that a program whose only line it was
// stays current, at its top, as a program without lines can be: the line
// pasted back, or the next one keyed, goes into it again, where after the
// correction key it starts a new program and leaves this one empty.
void CutLine(Machine& m);
// Puts a numbered program line into the display register: the line being
// keyed (current false) or the current line (current true).
void PrgLineDsp(Machine& m, const QString& text, bool current);
// An instruction as the calculator shows it (PRGM mode, single step, the
// program editor, the memory viewer, the printed listings) and as Copy writes
// it: a number line as the keys show it, with the radix mark of flag 28 for
// its one decimal mark, whichever mark it was keyed or typed with, and the 0
// before a leading mark (".5" shows 0.5), so that it reads as the number it
// is; any other instruction, and a number line with no mark or more than one
// (grouped, from a file), as it stands. The stored line is not changed.
QString ShownInstruction(const Machine& m, const QString& instruction);
// The instruction of the current line, without its number or comment, as
// the program display shows it (a pointer beyond the last line shows the
// last); none at the top of a program or without one.
std::optional<QString> CurrentInstruction(const Machine& m);
// The current line whole, its comment included, where CurrentInstruction
// shows its instruction; none where that shows none.
std::optional<QString> CurrentLine(const Machine& m);
// Moves the program pointer to the label; 0, or 4 when not found.
int FindLabel(Machine& m, const QString& name, bool global);
// The label a performed XEQ or GTO names, searched as a branch searches it:
// two digits and the letters A to E and a to e as a local label of the current
// program; F to J, which LBL keeps as local labels as well, there first and
// then as a global name; any other name as a global label. Answers as
// FindLabel; local tells whether the last search made was the local one.
int FindBranchLabel(Machine& m, const QString& name, bool& local);
// Called when program mode is switched off; has no effect.
void CatBuild(Machine& m);

}  // namespace ProgramEditing
