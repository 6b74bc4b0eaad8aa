#pragma once

#include "core/Clipboard.h"
#include "core/Dialogs.h"
#include "core/SoundPlayer.h"
#include "core/Speaker.h"
#include "core/SystemBeep.h"
#include "core/TimerFactory.h"

#include <memory>

// The platform services a machine uses. Any left empty is replaced by a silent
// stand-in (and a manual clock for timers) when the machine is made.
struct Services {
    std::unique_ptr<TimerFactory> timers;
    std::unique_ptr<SoundPlayer> sound;
    std::unique_ptr<Speaker> speech;
    std::unique_ptr<SystemBeep> beep;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Clipboard> clipboard;
};
