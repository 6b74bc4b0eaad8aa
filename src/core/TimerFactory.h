#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class Timer;

// Makes timers and tells the time. Qt implements it on the event loop; tests
// and the headless driver use a manual clock that advances only when told.
class TimerFactory {
  public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Milliseconds since an arbitrary fixed origin.
    virtual qint64 nowMs() const = 0;
};
