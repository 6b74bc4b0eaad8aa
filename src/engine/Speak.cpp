/*
 * Checks the speech flag here, so callers such as finishPress need not.
 */
#include "engine/Speak.h"

#include "core/Machine.h"

namespace Calculator {

void Speak(Machine& m, const QString& text, bool interrupt) {
    if (m.flag(Flags::Speech)) m.speech().say(text, interrupt);
}

}  // namespace Calculator
