#pragma once

#include <QString>

#include <optional>

class Machine;

// What a text becomes when the keys type it in PRGM mode: the program line
// they record. Paste keys a text into a program through it, so that a line
// cut or copied there comes back as the same line.
//
// The keys are pressed on a calculator of their own, cold-started in PRGM
// mode (with the printer attached when m's is), and its engine decides as it
// does for the keyboard: the dispatch previews the function word, the operand
// prompt takes the operand one key at a time, and the function records the
// line as it records a keyed one. A key the prompt refuses, an operand left
// unfinished or keys left over make no line. Nothing of m changes.
namespace Calculator {

// The line typing text records, by the first of these that text is:
// - a double quote and a text: the ALPHA text line (24 characters at most);
// - a number, as ValueInput reads it with m's marks: the line its keys make
//   (1E+5, -0.5, 007, the locale's decimal separator), or, when its keys
//   cannot type it as it is written (12,345, eleven digits, a three-digit
//   exponent), its value as KeyedNumber writes it; not yet range-tested;
// - a function name and its operand, each piece typed by the key that
//   types it (digits, IND with SHIFT, ST with the point, a stack letter,
//   a name between double quotes in ALPHA, a key code after a name):
//   X^2, STO 01, STO IND 05, STO ST X (recorded as STO X), ST+ 05, FIX 4,
//   LBL "A" (recorded as LBL A), XEQ "HYP", ASN "SIN" 11;
// - a script line, as it stands.
// None for any other text: a name no function has, an operand missing,
// refused or left over (STO, STO 012, SIN 5), or a line that the keys in PRGM
// mode act on instead of recording (GTO .005, DEL 003).
std::optional<QString> TypedLine(const Machine& m, const QString& text);

}  // namespace Calculator
