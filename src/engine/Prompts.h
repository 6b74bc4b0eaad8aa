#pragma once

#include <QString>

class Machine;

// The operand prompts. A prompting function's preview puts its mnemonic into
// Sequence, sets flag 46 and chooses the prompt step (VarsSimulator::state)
// and the prompt keyboard (VarsSimulator::KeyState); every key press then
// comes here until the instruction is finished or the prompt is cancelled.
//
// Prompt steps: 1 two digits, none typed; 2 one digit; 3 two digits, one
// typed; 4 stack letter after ST; 5 after IND, none typed; 6 stack letter
// after IND ST; 7 after IND, one typed; 8, 9, 10 three digits with 0, 1, 2
// typed (10 is also ASN's opening step); 11 ALPHA name; 12 ASN's key; 13 to 16
// four-digit line number with 0 to 3 typed.
namespace Calculator {

// One key of an open operand prompt (flag 46): keyCode and the whole key text
// of the pressed key. It adds to the operand, changes, cancels or finishes the
// prompt. Returns the new DownAction: false when the instruction in Sequence
// is finished and the key's release is to execute it.
bool Sequence(Machine& m, int keyCode, const QString& keyText);

// Whether the open prompt would take the key: false for a key it refuses or
// beeps at, and for SHIFT where it gives nothing (no ALPHA name open).
bool PromptTakes(const Machine& m, int keyCode, const QString& keyText);

// The operand form of a function word: "A7" (a name), "X2,I,S", "X2,I",
// "X1,I", "X2-A7,I", "X2-A7", "X3", "A7,K", "X3-A7", or empty. "I" lets SHIFT
// give IND, "S" lets the point give ST, "A7" lets ALPHA open a name.
QString OperandForm(const QString& word);

}  // namespace Calculator
