#pragma once

#include "core/ManualTimers.h"
#include "core/Services.h"
#include "support/Fakes.h"

// Platform services for a machine that someone else makes (the application
// in the shell tests): a manual clock and recording fakes. The services are
// moved out once; the pointers stay for looking.
struct FakeServices {
    FakeServices();

    Services take() { return std::move(services); }

    Services services;
    ManualTimers* clock;
    RecordingSound* sound;
    RecordingSpeaker* speech;
    CountingBeep* beep;
    ScriptedDialogs* dialogs;
    FakeClipboard* clipboard;
};
