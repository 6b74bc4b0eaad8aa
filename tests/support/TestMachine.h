#pragma once

#include "core/Machine.h"
#include "core/ManualTimers.h"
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

    Machine& operator*() { return *machine; }
    Machine* operator->() { return machine.get(); }
};
