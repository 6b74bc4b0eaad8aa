#pragma once

#include <QString>

class Machine;

// From a function's name to its work: a user program by its global label, a
// built-in function, an engine function, or XEQ for any other name.
namespace Calculator {

// The entry point of every function. execute false: key press
// (keyCodeOrIndex is the pressed key's key code); true: key release
// (keyCodeOrIndex is the face key index) or a program line (0). The built-ins
// receive it as it is (Builtins::Fn).
// Closes an open number or ALPHA entry first, then dispatches: outside PRGM
// mode a global label wins over a built-in of the same name. While a prompt
// is open (flag 46) or a program line runs, the name is the function word of
// Sequence. Returns 0 or an error code.
int ExqFunction(Machine& m, bool execute, int keyCodeOrIndex, const QString& name);

// The user program carrying the global label name: previews it, or starts it
// on the run timer. 4 when the label has gone.
int ExqPrg(Machine& m, const QString& name, bool execute);

// The built-in and engine functions by mnemonic. A name with no function goes
// to XEQ at release; its preview only shows the XEQ instruction.
// keyCodeOrIndex as for ExqFunction; of the built-ins only ASN reads it.
int ExqBuildin(Machine& m, const QString& name, int keyCodeOrIndex, bool execute);

// Whether a function of the calculator's own has this name (a built-in, an
// engine function, a register-arithmetic form such as ST+), letter case and
// the spelling of its signs aside; any other name goes to XEQ.
bool IsFunctionName(const Machine& m, const QString& name);

// Script extensions by name: there are none, every name answers 4.
int ExqExtension(Machine& m, const QString& name, bool execute);

// The name of an instruction: the text before its first double quote when it
// holds one (blanks kept), else its first blank-separated word.
QString FunctionWord(const QString& instruction);

// The preview of a built-in function by name, as the entry keys hand on
// back-arrow and CHS.
int PreviewBuiltin(Machine& m, const QString& name);

}  // namespace Calculator
