#pragma once

#include <QString>

class Machine;

namespace Calculator {

// Speaks text while speech is on (flag 35). interrupt cuts off what is being
// said; otherwise the text is queued behind it.
void Speak(Machine& m, const QString& text, bool interrupt);

}  // namespace Calculator
