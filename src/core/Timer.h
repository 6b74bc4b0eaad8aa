#pragma once

#include <functional>

// A timer on the event loop with the three modes the calculator uses. The
// action runs on the event-loop thread between events, never inside the call
// that arms the timer.
class Timer {
  public:
    enum class Mode { Off, Single, Multiple };

    virtual ~Timer() = default;

    // Off stops the timer; Single and Multiple (re)arm it with the current period.
    virtual void setMode(Mode mode) = 0;
    virtual Mode mode() const = 0;
    // The new period applies from the next arming (or at once when armed).
    virtual void setPeriod(int ms) = 0;
    virtual int period() const = 0;
    // Restarts the countdown from now; does nothing while the mode is Off.
    virtual void reset() = 0;

    bool isActive() const { return mode() != Mode::Off; }
    // Arms the timer: mode and period in one call.
    void start(int ms, Mode mode) {
        setPeriod(ms);
        setMode(mode);
        reset();
    }
    void stop() { setMode(Mode::Off); }

    std::function<void()> action;
};
