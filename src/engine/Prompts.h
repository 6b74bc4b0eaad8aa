#pragma once

#include <QString>

class Machine;

namespace Calculator {

// One key of an open operand prompt (flag 46): keyCode and the whole key text
// of the pressed key. It adds to the operand, changes, cancels or finishes the
// prompt. Returns the new DownAction: false when the instruction in Sequence
// is finished and the key's release is to execute it.
bool Sequence(Machine& m, int keyCode, const QString& keyText);

}  // namespace Calculator
