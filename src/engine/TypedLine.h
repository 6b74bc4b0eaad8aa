#pragma once

#include "core/ProgramClass.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class Machine;

// What a text becomes when the keys type it in PRGM mode: the program line
// they record. Paste keys a text into a program through it, so that a line
// cut or copied there comes back as the same line; the program editor asks
// it whether a code cell is a line the calculator can run as written.
//
// The keys are pressed on a calculator of their own, cold-started in PRGM
// mode (with the printer attached when m's is), and its engine decides as it
// does for the keyboard: number entry takes a number's keys, the dispatch
// previews the function word, the operand prompt takes the operand one key
// at a time, and the function records the line as it records a keyed one.
// Nothing of m changes.
namespace Calculator {

// What the keys make of a program line's text: the one reader of a line
// typed or pasted, whatever the path (Paste in PRGM mode, a code cell typed
// or pasted in the program editor, a copied line that cannot run as it was
// written).
struct TypedText {
    // The line the keys record; none when they record none (see refused).
    std::optional<QString> line;
    // A number the range test refuses, as it refuses a keyed one: its error
    // (OUT OF RANGE), and no line.
    int refused = 0;
    // An ALPHA text line was cut to the characters ALPHA holds.
    bool cut = false;
};

// The line typing text records, by the first of these that text is:
// - a double quote and a text: the ALPHA text line (AlphaTextLine);
// - a number (TypedNumber);
// - an instruction that TypeInstruction makes a line of;
// - a script line, as it stands.
// No line for any other text.
TypedText TypedLine(const Machine& m, const QString& text);

// The text of a line's instruction that TypedLine, reading it with m's marks,
// types back as the same line: a number line with the calculator's radix
// (flag 28) for its decimal mark, whichever mark it was keyed with (number
// entry writes the locale's), for the other mark before three digits would
// be read as the grouping mark ("12.345" under the comma radix is 12345);
// any other instruction as it stands. Copy writes it for a program line; it
// is the instruction as the calculator shows it (ProgramEditing::
// ShownInstruction).
QString TypingText(const Machine& m, const QString& instruction);

// A number, as ValueInput reads it with m's marks (so after CF 28 "1.234" is
// 1234 and "1,234" 1.234, as anywhere a text is pasted): the line its keys
// make (1E+5, -0.5 for "-.5", 007, the locale's decimal separator), or, when
// its keys cannot type it as it is written (12,345, eleven digits, a
// three-digit exponent), its value as KeyedNumber writes it; then through
// the range test a keyed line meets (RangeTestLine: refused beyond the
// range, or the largest magnitude while flag 24 is set; 0 below it). None
// when text is no number.
std::optional<TypedText> TypedNumber(const Machine& m, const QString& text);

// A code typed or pasted into a cell of the program editor as the program
// keeps it: blanks around a number or an instruction are no part of it (no
// key types them; a run would take " 3 " for the call of a program), a number
// is the line its keys make (TypedNumber: ".5" is 0.5; 1.234 after CF 28 is
// 1234), and a label is written as LBL records it (BuildFns::typedLine). A
// number the range test refuses, and any text no key makes, stays as it was
// typed, for FaultOf to name. An ALPHA text line and a script keep their
// blanks.
QString TypedCode(const Machine& m, const QString& text);

// The ALPHA text line of a text: a double quote and the text, cut to the
// characters ALPHA holds.
TypedText AlphaTextLine(QStringView text);

// Why a program line, as a listing holds it, cannot run as it is written.
enum class LineFault {
    Number,      // a number the keys do not enter as written
    Range,       // a number beyond the range
    NoOperand,   // a function whose prompt got no operand
    Operand,     // an operand the prompt refuses, leaves unfinished or ends early,
                 // or one given to a function that takes none
    NoFunction,  // a word that names no function, with more after it (a
                 // program's label is called by its name alone)
};

// What is wrong with a line whose instruction is code, as the user is told
// wherever it is named (the program editor, a load, an import): "Not a
// number as the calculator's keys enter it", "OUT OF RANGE", "STO needs its
// operand", "Not an operand that STO takes", "hello names no function; a
// program is called by its label alone".
QString FaultText(const QString& code, LineFault fault);

// The fault of a line's instruction, none when it runs as written. A number
// line is read as the run reads it (IsKeyedNumberLine) and must pass the
// range test as it is; an instruction is typed by TypeInstruction on a
// calculator of its own in PRGM mode (m's is never touched), the operand
// through the function's operand prompt: it is sound when the prompt takes
// every key and finishes on the last, or the function asks for none and the
// text gives none. So the calculator's own entry and prompt rules decide, the
// digits each prompt asks for included: "1.2.3", "1E", "1E5E5", "STO",
// "GTO", "STO 012", "SIN 5", "hello there" are faults; "12.5", ".5",
// "-3E-12", "STO 05", "RCL IND Z", GTO "HYP" are sound. A name may be longer
// than the seven characters the prompt shows: the label search reads it
// whole. ALPHA text lines, script lines and the call of a program by its
// label alone ("HYP") are never faults here (a script has its own check). m
// lends the state the keys depend on (the printer's functions exist while it
// is attached); it is only read.
std::optional<LineFault> FaultOf(const Machine& m, const QString& code);

// The number line that number entry keys of text, one character after the
// other (blanks around it aside): a digit its key, "." or "," the decimal
// point, "E" or "e" EEX; a sign before the number is CHS on the mantissa, a
// sign just after EEX the exponent's. None when a character is no key of
// number entry or a key is refused (a second point, an eleventh digit, a
// second EEX). Not range-tested.
std::optional<QString> KeyedNumberLine(const Machine& m, QStringView text);

// Whether a number line (KindOfLine) is one the calculator records, which a
// run enters as written: the line its keys make (KeyedNumberLine; "1E5" is
// taken for the "1E+5" EEX writes, "+5" for the 5 InsertLine keeps, ".5" for
// the 0.5 the point key makes, and either decimal mark for the point, as a
// line keyed where the other mark is the locale's), or a value as
// KeyedNumber writes it (a number pasted that the keys cannot type as
// written, a line the range test clamped). A line that only begins as a
// number (1 234,5, 16.12.2026, 1.2.3, 1,234.5, 5-, 1E) is none. The one
// reader of a number line as a program keeps it: FaultOf and the run ask
// it. Not range-tested.
bool IsKeyedNumberLine(const Machine& m, QStringView code);

// The faults of program lines as a listing holds them (their comments
// aside), each in the words FaultText gives, read by FaultOf with m's state:
// what a load or an import names of the lines it keeps as written. A program
// repeats its lines (RTN, STO 01, +), and each text is read once however
// often it comes, so that a long program loads as fast as its few kinds of
// line allow.
class LineFaults {
  public:
    explicit LineFaults(const Machine& m) : m_(m) {}
    // What is wrong with line; "" when it runs as written.
    QString of(const QString& line);

  private:
    const Machine& m_;
    QHash<QString, QString> read_;
};

// What a load tells of the lines among these programs that cannot run as
// they are written, kept as written: each named with its program, its line
// number and what is wrong with it (LineFaults), as the text import names
// them; "" when there is none.
QString FaultyLinesMessage(const Machine& m, const std::vector<ProgramPtr>& programs);
// Shows that message, when there is one.
void NameFaultyLines(Machine& m, const std::vector<ProgramPtr>& programs);

// How the keys of an instruction went.
enum class Typing {
    Line,        // they recorded a line
    NoLine,      // every key was taken but no line was recorded: the word alone
                 // names no function of the calculator's own (a program's
                 // label), or the function acts in PRGM mode instead (GTO .005,
                 // DEL 003)
    NoOperand,   // the function's prompt asks for an operand, the text has none
    Operand,     // an operand key the prompt refuses, a prompt left waiting, or
                 // keys left over once the instruction ended (STO 012, SIN 5)
    NoFunction,  // a word that names no function followed by more (hello there)
};

struct TypedInstruction {
    Typing typing = Typing::NoLine;
    QString line;  // the line recorded, for Typing::Line
};

// An instruction typed as its function word and its operand, each word of
// the operand (between blanks, or a name between double quotes) by the keys
// that type it: digits, IND with SHIFT, ST with the point, a stack letter,
// a name in ALPHA (the prompt keeps seven characters of it, as from the
// keyboard), a key code after a name (ASN). X^2, STO 01, STO IND 05,
// STO ST X (recorded as STO X), ST+ 05, FIX 4, LBL "A" (recorded as LBL A),
// GTO ABC (as GTO"ABC"), XEQ "HYP", ASN "SIN" 11. Where a word may be typed
// two ways (a stack letter or a label of one letter) the engine decides.
TypedInstruction TypeInstruction(const Machine& m, const QString& text);

}  // namespace Calculator
