/*
 * Runs each Timer on a QTimer of its own and tells time from the moment the factory was made.
 * Setting a mode and resetting both end in apply(), which stops the timer or starts the full
 * period again.
 */
#include "shell/QtTimerFactory.h"

#include "core/Timer.h"

#include <QTimer>

namespace {

class QtTimer : public Timer {
  public:
    QtTimer() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // Off before the action runs: a setMode(Single) made by the action would otherwise be
            // overwritten.
            if (mode_ == Mode::Single) mode_ = Mode::Off;
            if (action) {
                auto run = action;  // the action may destroy or re-arm this timer
                run();
            }
        });
    }

    void setMode(Mode mode) override {
        mode_ = mode;
        apply();
    }
    Mode mode() const override { return mode_; }
    void setPeriod(int ms) override {
        // QTimer takes no negative interval: -5 becomes 0.
        period_ = ms < 0 ? 0 : ms;
        timer_.setInterval(period_);
    }
    int period() const override { return period_; }
    void reset() override { apply(); }

  private:
    void apply() {
        if (mode_ == Mode::Off) {
            timer_.stop();
            return;
        }
        timer_.setSingleShot(mode_ == Mode::Single);
        timer_.start(period_);
    }

    QTimer timer_;
    Mode mode_ = Mode::Off;
    int period_ = 0;
};

}  // namespace

QtTimerFactory::QtTimerFactory() {
    clock_.start();
}

std::unique_ptr<Timer> QtTimerFactory::createTimer() {
    auto timer = std::make_unique<QtTimer>();
    return timer;
}

qint64 QtTimerFactory::nowMs() const {
    return clock_.elapsed();
}
