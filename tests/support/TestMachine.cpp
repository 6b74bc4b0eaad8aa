#include "support/TestMachine.h"

#include "core/ColdStart.h"
#include "engine/Engine.h"
#include "support/FakeServices.h"

TestMachine::TestMachine() {
    FakeServices fakes;
    clock = fakes.clock;
    sound = fakes.sound;
    speech = fakes.speech;
    beep = fakes.beep;
    dialogs = fakes.dialogs;
    clipboard = fakes.clipboard;
    machine = std::make_unique<Machine>(fakes.take());
    General::Initialize(*machine);
    settings.coldStart();
    Calculator::Attach(*machine);
}
