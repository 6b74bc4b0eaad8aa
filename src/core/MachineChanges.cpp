/*
 * Collects marks into one pending set and sends them as a single signal when a zero-period timer
 * fires or flush() is called.
 */
#include "core/MachineChanges.h"

#include "core/Timer.h"
#include "core/TimerFactory.h"

#include <utility>

MachineChanges::MachineChanges(TimerFactory& timers) : timer_(timers.createTimer()) {
    timer_->setPeriod(0);
    timer_->action = [this] { flush(); };
}

MachineChanges::~MachineChanges() = default;

void MachineChanges::mark(Aspects what) {
    if (!what) return;
    ++marks_;
    pending_ |= what;
    if (!timer_->isActive()) timer_->start(0, Timer::Mode::Single);
}

void MachineChanges::flush() {
    // A direct call would otherwise leave the timer armed for a notice already sent.
    timer_->stop();
    // A view that marks while it follows starts the next notice.
    const Aspects what = std::exchange(pending_, {});
    if (what) emit changed(what);
}
