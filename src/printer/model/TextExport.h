#pragma once

#include "core/FileResult.h"
#include "core/ValueInput.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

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
// (the full register form in SCI), texts between double quotes.
//
// Nothing is escaped, so every text stays inside its own record and field:
// no field holds an LF, and none but a program line, the last field of its
// record, holds a Tab. The readers and the fields that take a text keep both
// out (ValueInput::cellText, Bounds::name, ProgramLine::kept), and the writer
// makes sure. A program line keeps its comment separator (byte 0), its Tabs
// and its multi-line texts' CR line ends (in ALPHA and a text cell, CR is the
// calculator's ∆): the importer splits records at LF only and takes a program
// line as the rest of its record; a quoted text that holds double quotes
// comes back whole since the importer reads it up to the last quote.
namespace TextExport {

inline constexpr char kHeader[] = "QX-ZTK version 1.0 Export (";

// The first line: the header, the date in the locale's long date form, " : "
// and the time in its long time form, "; numbers as " and a sample of the
// marks the values were written with ("1,234.5", "1.234,5", "1234.5" or
// "1234,5"), then ")". The import reads the marks there, before any value.
QString headerLine(const QDateTime& when, const QLocale& locale, ValueInput::Marks marks);

// The marks a header line tells, blanks and a CR around it aside; none for a
// header that tells none (an export written before the header told them).
std::optional<ValueInput::Marks> headerMarks(QStringView header);

// The whole file as text.
QString text(const Machine& m, const ExportChoices& choices, const QDateTime& when,
             const QLocale& locale = QLocale::system());

// Writes the file to device; false when a byte could not be written.
bool write(QIODevice& device, const Machine& m, const ExportChoices& choices, const QDateTime& when,
           const QLocale& locale = QLocale::system());

// The export of the print and export window: asks for the file (proposing
// "Untitled.txt"), calls beforeWrite once it is chosen (the window ends the
// entry there), writes it atomically, and tells the user when it could not
// be written. Cancelled: nothing written or said.
FileResult Export(Machine& m, const ExportChoices& choices,
                  const std::function<void()>& beforeWrite = {});

}  // namespace TextExport
