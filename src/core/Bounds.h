#pragma once

#include <QString>
#include <QStringView>

// How much of each kind the calculator keeps: one bound per count and per
// text, shared by everything that fills the machine from outside (the text
// import, a script function, Paste), by every file writer and by every file
// reader, so that the three never disagree:
//   - a reader refuses a count beyond its bound, and a record's text beyond
//     its length (a name, a program line, a key assignment), naming the
//     bound: a file is loaded whole or not at all, never cut so that the next
//     save keeps less than it held; a tape file's row is cut to a row's
//     length, and the file told as damaged;
//   - a writer fails, and its caller says so, rather than write a count that
//     its reader would refuse: a file the calculator wrote always loads;
//   - the import stops adding at a count's bound, and cuts a text to its
//     length, and says so;
//   - a text put into a register is cut, when it enters, to what a file's
//     field holds, so that what is shown is what is kept.
namespace Bounds {

// Data registers 0..998: SIZE takes three digits.
inline constexpr int kRegisters = 999;
// Programs and overlays of one module, lines of one program.
inline constexpr int kPrograms = 65535;
inline constexpr int kOverlays = 65535;
inline constexpr int kLines = 65535;
// Application modules plugged in at the same time.
inline constexpr int kModules = 65535;

// Characters of the ALPHA register.
inline constexpr int kAlpha = 24;
// UTF-8 bytes of a register cell (tag, separator and payload): the files keep
// each cell in a short string.
inline constexpr int kCellBytes = 255;
// Characters of the name of a program, an overlay or a module, and of each
// field of a key assignment (function, label, shifted function and label).
inline constexpr int kName = 255;
// Characters of a program line (instruction and comment, or a script
// function's whole source) and of each column of a tape row.
inline constexpr int kLine = 65535;
// UTF-8 bytes of one line of a text file of ours (a paper tape file, a text
// export): a tape row's two columns at their longest, at most three bytes a
// character, with room for what stands around them. A reader refuses a file
// with a longer line, having read no more of it than that: a file of one
// endless line costs no more than one that the calculator wrote.
inline constexpr qsizetype kTextLineBytes = 2 * 3 * qsizetype(kLine) + 1024;

// text cut to at most length characters, never inside a surrogate pair.
QString cut(QStringView text, qsizetype length);
// The same from the other end: the last length characters at most.
QString last(QStringView text, qsizetype length);
// A name as a reader keeps it: only the calculator's characters
// (ValueInput::cellText), so that no line feed or Tab of a file splits a
// record of the text export, cut to kName, which cut, when given, tells.
QString name(QStringView text, bool* cut = nullptr);
// A program line or a tape row column cut to kLine.
QString line(QStringView text);
// A key assignment, "function \0 label \0 shifted function \0 shifted label",
// each field kept as a name (cut, when given, tells whether one was longer);
// anything after a fourth field is nobody's and goes.
QString assignment(QStringView entry, bool* cut = nullptr);

}  // namespace Bounds
