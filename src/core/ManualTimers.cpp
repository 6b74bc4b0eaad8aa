/*
 * Runs timers on a clock that moves only when told to. Each timer registers with its factory and
 * notes a due time and an arming number; the factory picks the earliest by these, moves the clock
 * there and runs the action. Actions may start, stop or destroy timers, so the next one is
 * searched for afresh after each firing.
 */
#include "core/ManualTimers.h"

#include "core/Timer.h"

#include <algorithm>

class ManualTimer : public Timer {
  public:
    explicit ManualTimer(ManualTimers* owner) : owner_(owner) { owner_->attach(this); }
    ~ManualTimer() override {
        if (owner_) owner_->detach(this);
    }

    void setMode(Mode mode) override {
        mode_ = mode;
        // Setting an active mode starts the period again from now, even when the timer was already
        // running.
        if (mode_ != Mode::Off) arm();
    }
    Mode mode() const override { return mode_; }
    void setPeriod(int ms) override {
        period_ = ms < 0 ? 0 : ms;
        if (mode_ != Mode::Off) arm();
    }
    int period() const override { return period_; }
    void reset() override {
        if (mode_ != Mode::Off) arm();
    }

    void arm() {
        if (!owner_) return;
        due_ = owner_->now_ + period_;
        // The rising number settles ties: of two timers due at the same time, the one armed first
        // fires first.
        seq_ = ++owner_->sequence_;
    }

    ManualTimers* owner_;
    Mode mode_ = Mode::Off;
    int period_ = 0;
    qint64 due_ = 0;
    quint64 seq_ = 0;
};

ManualTimers::ManualTimers() = default;

ManualTimers::~ManualTimers() {
    // A timer may outlive its factory: without an owner it no longer arms, and its destructor
    // skips detach().
    for (ManualTimer* t : timers_)
        t->owner_ = nullptr;
}

std::unique_ptr<Timer> ManualTimers::createTimer() {
    return std::make_unique<ManualTimer>(this);
}

void ManualTimers::attach(ManualTimer* timer) {
    timers_.push_back(timer);
}

void ManualTimers::detach(ManualTimer* timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

ManualTimer* ManualTimers::earliest(qint64 limit) const {
    ManualTimer* best = nullptr;
    for (ManualTimer* t : timers_) {
        // The limit itself counts as due.
        if (t->mode_ == Timer::Mode::Off || t->due_ > limit) continue;
        if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->seq_ < best->seq_))
            best = t;
    }
    return best;
}

qint64 ManualTimers::nextDue() const {
    ManualTimer* t = earliest(INT64_MAX);
    return t ? t->due_ : -1;
}

int ManualTimers::activeCount() const {
    return int(std::count_if(timers_.begin(), timers_.end(),
                             [](ManualTimer* t) { return t->mode_ != Timer::Mode::Off; }));
}

bool ManualTimers::fireNext() {
    ManualTimer* t = earliest(INT64_MAX);
    if (!t) return false;
    now_ = std::max(now_, t->due_);
    if (t->mode_ == Timer::Mode::Single) {
        // Switched off before the action runs, so an action that starts the timer again is not
        // undone afterwards.
        t->mode_ = Timer::Mode::Off;
    } else {
        // A zero period would fire forever within one instant; keep time moving.
        t->due_ = now_ + std::max(t->period_, 1);
        t->seq_ = ++sequence_;
    }
    if (t->action) {
        auto action = t->action;  // the action may destroy or re-arm the timer
        action();
    }
    return true;
}

void ManualTimers::advance(qint64 ms) {
    const qint64 target = now_ + std::max<qint64>(ms, 0);
    // What is earliest within the target is earliest overall, so fireNext() takes this same timer.
    // With a repeating timer of 100 armed at 0, advance(250) fires at 100 and 200, then leaves the
    // clock at 250 and the next firing at 300.
    while (ManualTimer* t = earliest(target)) {
        (void)t;
        fireNext();
    }
    // An action may have advanced the clock itself (a fake dialog that lets
    // time pass while it is open): time never goes back.
    now_ = std::max(now_, target);
}
