#pragma once

#include "core/TimerFactory.h"

#include <vector>

class ManualTimer;

// A manual clock: time moves only through advance(), which fires the timers
// that fall due in time order (ties in arming order), so timed behaviour is
// tested and driven without waiting.
class ManualTimers : public TimerFactory {
  public:
    ManualTimers();
    ~ManualTimers() override;

    std::unique_ptr<Timer> createTimer() override;
    qint64 nowMs() const override { return now_; }

    // Advances the clock by ms, firing every timer due on the way. A timer
    // armed by an action fires in the same call when it falls due within it.
    void advance(qint64 ms);
    // Advances to the next due timer and fires it; false when none is armed.
    bool fireNext();
    // Time of the next due timer, or -1 when none is armed.
    qint64 nextDue() const;
    int activeCount() const;

  private:
    friend class ManualTimer;
    void attach(ManualTimer* timer);
    void detach(ManualTimer* timer);
    ManualTimer* earliest(qint64 limit) const;

    qint64 now_ = 0;
    quint64 sequence_ = 0;
    std::vector<ManualTimer*> timers_;
};
