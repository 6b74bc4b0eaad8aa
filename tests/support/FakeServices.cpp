/*
 * Each fake is made, its plain pointer kept for the test, and its ownership moved into services,
 * so the pointers hold only while the fakes live.
 */
#include "support/FakeServices.h"

FakeServices::FakeServices() {
    auto timers = std::make_unique<ManualTimers>();
    auto snd = std::make_unique<RecordingSound>();
    auto spk = std::make_unique<RecordingSpeaker>();
    auto bp = std::make_unique<CountingBeep>();
    auto dlg = std::make_unique<ScriptedDialogs>();
    auto clip = std::make_unique<FakeClipboard>();
    // Taken before the moves below, which leave these owners null.
    clock = timers.get();
    sound = snd.get();
    speech = spk.get();
    beep = bp.get();
    dialogs = dlg.get();
    clipboard = clip.get();
    services.timers = std::move(timers);
    services.sound = std::move(snd);
    services.speech = std::move(spk);
    services.beep = std::move(bp);
    services.dialogs = std::move(dlg);
    services.clipboard = std::move(clip);
}
