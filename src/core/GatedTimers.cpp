#include "core/GatedTimers.h"

#include "core/Timer.h"

#include <algorithm>

// One machine timer: the platform's timer does the timing, the gate decides
// whether the action runs.
class GatedTimer : public Timer {
  public:
    GatedTimer(GatedTimers& gate, std::unique_ptr<Timer> inner)
        : gate_(gate), inner_(std::move(inner)) {
        inner_->action = [this] { gate_.fire(*this); };
        gate_.attach(this);
    }
    ~GatedTimer() override { gate_.detach(this); }

    void setMode(Mode mode) override {
        due_ = false;
        inner_->setMode(mode);
    }
    // A single shot that fell due while held is still to come.
    Mode mode() const override {
        return due_ && !inner_->isActive() ? Mode::Single : inner_->mode();
    }
    void setPeriod(int ms) override { inner_->setPeriod(ms); }
    int period() const override { return inner_->period(); }
    void reset() override {
        if (due_ && !inner_->isActive()) {
            due_ = false;
            inner_->setMode(Mode::Single);
            return;
        }
        due_ = false;
        inner_->reset();
    }

    bool due_ = false;

  private:
    GatedTimers& gate_;
    std::unique_ptr<Timer> inner_;
};

namespace {

// Keeps the count of running actions right when an action throws.
class Depth {
  public:
    explicit Depth(int& depth) : depth_(depth) { ++depth_; }
    ~Depth() { --depth_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

  private:
    int& depth_;
};

}  // namespace

GatedTimers::GatedTimers(TimerFactory& clock) : clock_(clock), kick_(clock.createTimer()) {
    kick_->action = [this] { runDue(); };
}

GatedTimers::~GatedTimers() = default;

std::unique_ptr<Timer> GatedTimers::createTimer() {
    return std::make_unique<GatedTimer>(*this, clock_.createTimer());
}

std::unique_ptr<Timer> GatedTimers::createUngatedTimer() {
    return clock_.createTimer();
}

qint64 GatedTimers::nowMs() const {
    return clock_.nowMs();
}

void GatedTimers::attach(GatedTimer* timer) {
    timers_.push_back(timer);
}

void GatedTimers::detach(GatedTimer* timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void GatedTimers::hold() {
    ++holds_;
}

void GatedTimers::release() {
    if (holds_ == 0 || --holds_ > 0) return;
    // Not here: release runs inside whatever opened the dialog.
    if (std::any_of(timers_.begin(), timers_.end(), [](GatedTimer* t) { return t->due_; }))
        kick_->start(0, Timer::Mode::Single);
}

void GatedTimers::fire(GatedTimer& timer) {
    if (held()) {
        timer.due_ = true;
        return;
    }
    timer.due_ = false;
    {
        Depth depth(depth_);
        auto action = timer.action;  // the action may destroy or re-arm its timer
        if (action) action();
    }
    if (depth_ > 0) return;
    while (!after_.empty()) {
        auto work = std::move(after_.front());
        after_.erase(after_.begin());
        work();
    }
}

void GatedTimers::afterAction(std::function<void()> work) {
    if (!inAction()) {
        work();
        return;
    }
    after_.push_back(std::move(work));
}

void GatedTimers::runDue() {
    // An action may create, destroy or re-arm timers: look again each time.
    while (!held()) {
        auto it =
            std::find_if(timers_.begin(), timers_.end(), [](GatedTimer* t) { return t->due_; });
        if (it == timers_.end()) return;
        fire(**it);
    }
}
