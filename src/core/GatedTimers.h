#pragma once

#include "core/TimerFactory.h"

#include <functional>
#include <memory>
#include <vector>

class GatedTimer;

// The machine's timers, on the platform's clock, with a gate that holds them
// while a dialog is open: a modal dialog runs an event loop of its own, and
// nothing of the machine may run inside it (a scroll, a listing, the next
// program line, a view switch).
//
// While held, a timer that falls due does not run its action; it stays due,
// and runs once, from the event loop, after the last hold is released.
// Arming or stopping it meanwhile forgets the missed turn. Work handed to
// afterAction while an action runs waits until that action has returned.
class GatedTimers : public TimerFactory {
  public:
    // The platform's timers; they must outlive this object.
    explicit GatedTimers(TimerFactory& clock);
    ~GatedTimers() override;
    GatedTimers(const GatedTimers&) = delete;
    GatedTimers& operator=(const GatedTimers&) = delete;

    std::unique_ptr<Timer> createTimer() override;
    qint64 nowMs() const override;
    // A timer on the same clock that no hold stops: for the one piece of
    // work that must go on while a dialog stays open, the continuous save,
    // which then never touches the machine.
    std::unique_ptr<Timer> createUngatedTimer();

    // Holds nest; the gate opens at the last release.
    void hold();
    void release();
    bool held() const { return holds_ > 0; }

    // True while a timer's action runs.
    bool inAction() const { return depth_ > 0; }
    // Runs work once the action now running has returned; at once when no
    // action runs.
    void afterAction(std::function<void()> work);

    // Holds the gate for its own lifetime.
    class Hold {
      public:
        explicit Hold(GatedTimers& gate) : gate_(gate) { gate_.hold(); }
        ~Hold() { gate_.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        GatedTimers& gate_;
    };

  private:
    friend class GatedTimer;
    void attach(GatedTimer* timer);
    void detach(GatedTimer* timer);
    // A timer fell due on the clock: its action runs, or it stays due.
    void fire(GatedTimer& timer);
    // The turns missed while the gate was held, one per timer.
    void runDue();

    TimerFactory& clock_;
    std::unique_ptr<Timer> kick_;  // 0 ms after a release: runs the missed turns
    std::vector<GatedTimer*> timers_;
    std::vector<std::function<void()>> after_;
    int holds_ = 0;
    int depth_ = 0;
};
