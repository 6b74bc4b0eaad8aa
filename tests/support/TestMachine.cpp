#include "support/TestMachine.h"

#include "core/ColdStart.h"
#include "engine/Engine.h"

TestMachine::TestMachine() {
    Services s;
    auto timers = std::make_unique<ManualTimers>();
    auto snd = std::make_unique<RecordingSound>();
    auto spk = std::make_unique<RecordingSpeaker>();
    auto bp = std::make_unique<CountingBeep>();
    auto dlg = std::make_unique<ScriptedDialogs>();
    auto clip = std::make_unique<FakeClipboard>();
    clock = timers.get();
    sound = snd.get();
    speech = spk.get();
    beep = bp.get();
    dialogs = dlg.get();
    clipboard = clip.get();
    s.timers = std::move(timers);
    s.sound = std::move(snd);
    s.speech = std::move(spk);
    s.beep = std::move(bp);
    s.dialogs = std::move(dlg);
    s.clipboard = std::move(clip);
    machine = std::make_unique<Machine>(std::move(s));
    General::Initialize(*machine);
    Calculator::Attach(*machine);
}
