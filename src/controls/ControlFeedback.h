#pragma once

#include "core/Machine.h"
#include "engine/Speak.h"

// The click sounds and spoken messages of the shared controls.
namespace ControlFeedback {

// Plays a click sound ("Sound1", "Sound3") while key sounds are on.
inline void click(Machine& m, const QString& sound) {
    if (m.sim.bSound) m.sound().play(sound);
}

// Speaks a message while speech is on, cutting off what is being said.
inline void say(Machine& m, const QString& text) {
    Calculator::Speak(m, text, true);
}

}  // namespace ControlFeedback
