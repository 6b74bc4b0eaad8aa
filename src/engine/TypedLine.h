#pragma once

#include "core/ProgramClass.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class Machine;

// What a text becomes when the keys type it in PRGM mode: the program line
// they record. Every path that takes a line's text reads it through
// TypedLine, so that one text is one line however it came; a line a program
// already holds is sound when it is that line (FaultOf), and a run stops at
// one that is not rather than run it as something else.
//
// The keys are pressed on a calculator of their own, cold-started in PRGM
// mode (with the printer attached when m's is), and its engine decides as it
// does for the keyboard: number entry takes a number's keys, the dispatch
// previews the function word, the operand prompt takes the operand one key
// at a time, and the function records the line as it records a keyed one.
// Nothing of m changes.
namespace Calculator {

// Why the keys make no line of a text, or why a line a program holds is not
// the line they make of its text. A line typed or pasted is refused for it,
// with its words (FaultText); a line a file holds is kept as written, named
// at the load with the same words, and a run or SST stops at it with
// NONEXISTENT.
enum class LineFault {
    Number,      // a number the keys do not enter as written
    Range,       // a number beyond the range
    NoOperand,   // a function whose prompt got no operand
    Operand,     // an operand the prompt refuses, leaves unfinished or ends early,
                 // or one given to a function that takes none
    NoFunction,  // a word that names no function (a program is called by XEQ)
    LongName,    // a name longer than the prompt keeps
    LongText,    // an ALPHA text longer than ALPHA holds
    AfterQuote,  // an ALPHA text line with more after its closing quote ("AB"C),
                 // which would run as the text between the quotes
    Written,     // a line the keys make, but not as it is written (GTO "T2",
                 // sto 05, STO ST X, 1e5, 1E-100 that enters as 0): only a
                 // file holds it so
    Acts,        // a form the keys perform in PRGM mode and never record (GTO . .
                 // packs, GTO . nnn moves the pointer), which a run cannot perform
    NoScript,    // the script marker alone: a script line without its script
};

// What the keys make of a program line's text: the one reader of a line,
// whatever brought it (keys, Paste in PRGM mode, a code cell typed or
// pasted in the program editor, rows copied there, the driver's line).
struct TypedText {
    // The line the keys record; none when they record none (see fault).
    std::optional<QString> line;
    // Why there is no line; none for a text with nothing in it.
    std::optional<LineFault> fault;
    // The error of a number the range test refuses (OUT OF RANGE), as for a
    // keyed one.
    int refused = 0;
    // LineFault::LongName: the line the keys record, with the name the
    // prompt kept.
    QString shortened;
    // A script row longer than a program line keeps (Bounds::kLine): line
    // holds it cut to fit, which the path that took it says.
    bool cut = false;
};

// TypedLine, and what FaultOf finds in the line it gives (in text, when it
// gives none): what a row that takes a typed or pasted text holds and
// whether it runs as written, from one reading wherever the text is already
// written as the keys write it.
struct TypedRead {
    TypedText typed;
    std::optional<LineFault> fault;
};
TypedRead ReadTypedLine(const Machine& m, const QString& text);

// The line typing text records, by the first of these that text is (blanks
// before it are no key's). A script line is read as it stands; any other text
// is first read as Readable gives it (a Tab or a no-break space is a blank,
// the display's ∆ the character its key types).
// - a double quote and at most the 24 characters ALPHA holds, up to a
//   closing quote if any: the ALPHA text line, as it stands;
// - a number (TypedNumber), blanks after it aside, or a number as number
//   entry leaves it when EEX had no digit after it (1E+, 8E-, 0.E+);
// - a script line, as it stands (the marker alone is none: NoScript);
// - an instruction that TypeInstruction makes a line of, with no name cut
//   by its prompt, blanks after it aside.
// Anything else is no line, and fault says why: a word alone that names no
// function ("FOO", "e5", "S+") is no line either, as the keys make none. A
// function that acts in PRGM mode rather than record itself (PACK, SST,
// SIZE 010, ASN"COS" 72), which the editor's Add Line puts in a program, is
// the line its prompt completes (with a key code ASN's prompt takes); the
// GTO . forms, which a run cannot perform, are none (Acts). A function word
// spelled as the face prints it (X≷Y, ENTER↑, R↑, →HMS, +/-) is the
// function it labels.
TypedText TypedLine(const Machine& m, const QString& text);

// Text as the reader reads a line that is no script: a Tab, a no-break space
// and every other blank of text is a blank; a byte-order mark and the other
// invisible format characters are nothing, and so is a control character the
// calculator's set lacks; inside an ALPHA text or an operand the signs the
// display draws for the calculator's own codes (∆, ≠, µ, ∑) are those codes,
// as the ALPHA keys type them. Text that needs none of this is returned as
// it stands.
QString Readable(const QString& text);

// The text of a line's instruction that TypedLine, reading it with m's marks,
// types back as the same line: a number line with the calculator's radix
// (flag 28) for its decimal mark, whichever mark it was keyed with (number
// entry writes the locale's), for the other mark before three digits would
// be read as the grouping mark ("12.345" under the comma radix is 12345);
// any other instruction as it stands. Copy writes it for a program line; it
// is the instruction as the calculator shows it (ProgramEditing::
// ShownInstruction), the calculator's own codes (∆, ≠, µ) written as the
// signs the display draws for them, so that the text holds no line break
// or control character; a script line keeps its line breaks.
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

// What is wrong with a line whose instruction is code, as the user is told
// wherever it is named (Paste in PRGM mode, the program editor, a load, an
// import), in words that help mend it: "Not a number as the calculator's keys
// enter it", "OUT OF RANGE", "STO needs its operand: two digits (STO 05),
// IND and two digits (STO IND 05), ...", "Not an operand that FIX takes; it
// takes one digit (FIX 4), ...", "SIN takes no operand", "FOO names no
// function", "LBL keeps 7 characters of a name", ...
QString FaultText(const QString& code, LineFault fault);
// The same, and for a line not written as the keys record it the line they
// record, with m's marks ("Not written as the keys record it: they record
// STO 05").
QString FaultText(const Machine& m, const QString& code, LineFault fault);

// The fault of a line's instruction as a program holds it: none when it is
// the line the keys make of its text (TypedLine), so that it runs as it
// reads. A number line is read as the run reads it (IsKeyedNumberLine: a line
// keeps its one mark for the point, either mark under either radix) and must
// pass the range test as it is. An ALPHA text line of at most 24 characters
// that ends at its closing quote, if it has one, and a script line are
// sound; the script marker alone is not (NoScript), though the editor lets
// the row of Add Line's Basic Function wait for its script until a save. A
// name longer than the prompt keeps is sound in a line written as the keys
// write it (LBL"Untitled", which Clear All writes): the label search reads a
// name whole, so the line runs as it reads. m lends the
// state the keys depend on (the printer's functions exist while it is
// attached); it is only read.
std::optional<LineFault> FaultOf(const Machine& m, const QString& code);

// Whether a run may execute code, a line's instruction, as it stands
// (FaultOf finds nothing). Asked at every step of a run, it reads a text once
// for each state of the printer and keeps the answer in m.
bool RunsAsWritten(Machine& m, const QString& code);

// The state of m that what a line reads as depends on: the printer (its
// functions exist only while it is attached), the number marks (flags 28 and
// 29) and flag 24 (a number beyond the range is clamped rather than
// refused). A reading kept (LineReads) holds in the state it was made in.
quint8 ReadingState(const Machine& m);

// Whether a run may execute line i of program as it stands: a number line
// the calculator records (IsKeyedNumberLine), and any other line with no
// fault (FaultOf). Asked at every step of a run, it reads the line once, or
// not at all when a load already read it (FaultyLinesMessage), and keeps the
// answer with the program (ProgramClass::ListingRead) for m's reading state.
bool LineRunsAsWritten(Machine& m, ProgramClass& program, qsizetype i);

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

// Program lines as a file brings them (their comments aside), read as the
// keys would type them, with m's state: what a load or an import holds. A
// line the keys make, written otherwise (GTO "T2", sto 05, a blank before
// a number, 1e5), is held as the keys make it (TypedLine), for the file's
// spelling is only spelling; one they make as written, a number line with
// its one mark for the point among them, stays as it is. A line they do not
// make is kept as written and named in the words a typed text is refused
// with (TypedLine, FaultText), and a run stops at it. A program repeats its lines (RTN, STO 01, +),
// and each text is read once however often it comes, so that a long program loads as fast as its
// few kinds of line allow.
class LineFaults {
  public:
    explicit LineFaults(const Machine& m) : m_(m), state_(ReadingState(m)) {}
    // Puts in line the line a program holds of it, and says what is wrong
    // with that: "" when it runs as it reads.
    QString read(QString& line);
    // The same of line i of program, and whether the line runs as written
    // is kept with the program for the run (LineRunsAsWritten); instruction,
    // when given, gets the line's instruction as the program now holds it.
    QString read(ProgramClass& program, qsizetype i, QString* instruction = nullptr);

  private:
    struct Read {
        QString code;   // the instruction held
        QString fault;  // what is wrong with it
        // Whether a run executes it as it stands; none for a number line
        // beyond the range, which the run's range test decides.
        std::optional<bool> runs;
        // Whether code is not the text read.
        bool rewritten = false;
    };
    const Read& readLine(QString& line);
    // FaultText, its words made once for each function word and fault.
    QString faultText(const QString& code, LineFault fault);

    const Machine& m_;
    const quint8 state_;
    QHash<QString, Read> read_;
    QHash<QString, QString> faultTexts_;
};

// What a load tells of the lines among these programs that cannot run as
// they are written, kept as written: each named with its program, its line
// number and what is wrong with it (LineFaults), as the text import names
// them; "" when there is none. Every other line is left as the keys make it
// (LineFaults::read).
QString FaultyLinesMessage(const Machine& m, const std::vector<ProgramPtr>& programs);
// Shows that message, when there is one.
void NameFaultyLines(Machine& m, const std::vector<ProgramPtr>& programs);
// The same for every program the memory holds, of the user memory and of
// each plugged module: the start reads the continuous memory so, as a load
// reads a file (an earlier build kept lines as its editor took them typed:
// sin, GTO "T2").
void NameFaultyLines(Machine& m);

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
    LongName,    // they recorded a line, but the prompt kept only the first
                 // characters of a name
};

struct TypedInstruction {
    Typing typing = Typing::NoLine;
    QString line;  // the line recorded, for Typing::Line
    // For Typing::NoLine after a prompt: the instruction the prompt
    // completed, which the function performed rather than record
    // (ASN"COS" 72, GTO. 005).
    QString finished = {};
};

// An instruction typed as its function word and its operand, each word of
// the operand (between blanks, or a name between double quotes) by the keys
// that type it: digits, IND with SHIFT, ST with the point, a stack letter,
// a name in ALPHA (the prompt keeps seven characters of it, as from the
// keyboard), a key code after a name (ASN). X^2, STO 01, STO IND 05,
// STO ST X (recorded as STO X), ST+ 05, FIX 4, LBL "A" (recorded as LBL A;
// TypedLine keeps the quoted name, LBL"A"),
// GTO ABC (as GTO"ABC"), XEQ "HYP", ASN "SIN" 11. Where a word may be typed
// two ways (a stack letter or a label of one letter) the engine decides.
TypedInstruction TypeInstruction(const Machine& m, const QString& text);

}  // namespace Calculator
