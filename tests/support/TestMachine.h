#pragma once

#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"
#include "support/Fakes.h"
#include "support/QtPrint.h"

#include <memory>

// A machine on a manual clock with recording services, cold-started, with the
// workbench settings an application would hand its windows (cold-started
// too). The fakes stay owned by the machine; the pointers here are for
// looking.
struct TestMachine {
    TestMachine();

    ManualTimers* clock;
    RecordingSound* sound;
    RecordingSpeaker* speech;
    CountingBeep* beep;
    ScriptedDialogs* dialogs;
    FakeClipboard* clipboard;
    std::unique_ptr<Machine> machine;
    WorkbenchSettings settings;

    // Writes this machine's preferences file and reads it into `into`, as a
    // quit and the next start do; what the reader made of it.
    General::PrefReadResult saveAndLoad(TestMachine& into);

    Machine& operator*() { return *machine; }
    Machine* operator->() { return machine.get(); }
};
