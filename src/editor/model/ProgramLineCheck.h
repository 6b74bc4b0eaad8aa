#pragma once

#include <QString>

#include <optional>
#include <vector>

class Machine;

// Whether a code cell of the program editor holds a line the calculator can
// run as it is written. A number line is read as the run reads it
// (Calculator::IsKeyedNumberLine: the line number entry's keys make, or a
// value as the calculator writes it) and must pass the range test as it is;
// an instruction is typed by the engine's typist (Calculator::TypeInstruction)
// on a calculator of its own in PRGM mode (the user's is never touched), the
// operand through the function's operand prompt: it is sound when the prompt
// takes every key and finishes on the last, or the function asks for none
// and the text gives none. So the calculator's own entry and prompt rules
// decide, the digits each prompt asks for included: "1.2.3", "1E", "1E5E5",
// "STO", "GTO", "STO 012", "SIN 5" are faults; "12.5", "-3E-12", "STO 05",
// "RCL IND Z", GTO "HYP" are sound. A name may be longer
// than the seven characters the prompt shows: the label search reads it
// whole. ALPHA text lines, script lines and calls of a program by its label
// are never faults here (a script has its own check).
namespace ProgramLineCheck {

enum class Fault {
    Number,     // a number the keys do not enter as written
    NoOperand,  // a function whose prompt got no operand
    Operand,    // an operand the prompt refuses, leaves unfinished or ends early,
                // or one given to a function that takes none
};

// The fault of a code cell's text, none when it runs as written. m lends the
// state the keys depend on (the printer's functions exist while it is
// attached); it is only read.
std::optional<Fault> check(const Machine& m, const QString& code);

// What names a faulty line to the user, laid out as a script's syntax error
// is: "Error :", "Line = " with the number the code list shows, " => " and
// the code, then what is wrong.
QString message(const QString& lineNumber, const QString& code, Fault fault);

// Several faulty lines in one message (a paste, a commit): "Error :" once,
// then each line as message() names it, a blank line between two, the first
// kNamed of them, and how many more there were. One line is named as
// message() names it.
struct Named {
    QString lineNumber;
    QString code;
    Fault fault;
};
inline constexpr int kNamed = 10;
QString message(const std::vector<Named>& lines);

}  // namespace ProgramLineCheck
