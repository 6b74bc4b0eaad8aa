/*
 * Builds the fixture in a fixed order: the pointers to the fakes are copied out before take()
 * hands the fakes to the machine, which is then initialised before Attach.
 */
#include "support/TestMachine.h"

#include "core/ColdStart.h"
#include "engine/Engine.h"
#include "support/FakeServices.h"

#include <QBuffer>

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

General::PrefReadResult TestMachine::saveAndLoad(TestMachine& into) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!General::PrefWrite(*machine, settings, file)) return General::PrefReadResult::Refused;
    file.close();
    // Opening again puts the position back at byte 0 for the reader.
    file.open(QIODevice::ReadOnly);
    return General::PrefRead(*into, into.settings, file);
}
