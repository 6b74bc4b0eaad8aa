#pragma once

#include "core/FileResult.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

class Machine;
class QIODevice;
struct ExportChoices;

// The text export: the chosen parts of the calculator state as plain UTF-8
// text, one record per line ended by LF, fields separated by Tab. A header
// line with the date and time and an empty line come first; then, each only
// when chosen, ALPHA, the stack (T down to X), LAST X, the data registers,
// the user flags, the programs of the user memory, the active USER
// assignments and the paper tape, each section closed by an empty line (the
// tape, always last, has none). Values are written as the display shows them
// (the full register form in SCI), texts between double quotes. Nothing is
// escaped: a program line keeps its comment separator (byte 0) and a
// multi-line text its CR line ends (in ALPHA and a text cell, CR is the
// calculator's ∆), which the importer reads back inside the field since it
// splits records at LF only; a quoted text that holds double quotes comes
// back whole since the importer reads it up to the last quote. Texts that
// come in from outside (a paste, an import, a script) bring no LF or Tab
// into ALPHA or a cell (ValueInput::cellText).
namespace TextExport {

inline constexpr char kHeader[] = "QX-ZTK version 1.0 Export (";

// The first line: the header, the date in the locale's long date form, " : "
// and the time in its long time form, then ")".
QString headerLine(const QDateTime& when, const QLocale& locale);

// The whole file as text.
QString text(const Machine& m, const ExportChoices& choices, const QDateTime& when,
             const QLocale& locale = QLocale::system());

// Writes the file to device; false when a byte could not be written.
bool write(QIODevice& device, const Machine& m, const ExportChoices& choices, const QDateTime& when,
           const QLocale& locale = QLocale::system());

// The export of the print and export window: asks for the file (proposing
// "Untitled.txt"), writes it atomically, and tells the user when it could not
// be written. Cancelled: nothing written or said.
FileResult Export(Machine& m, const ExportChoices& choices);

}  // namespace TextExport
