#pragma once

#include "core/TimerFactory.h"

#include <QElapsedTimer>

// Timers on the Qt event loop.
class QtTimerFactory : public TimerFactory {
  public:
    QtTimerFactory();
    std::unique_ptr<Timer> createTimer() override;
    qint64 nowMs() const override;

  private:
    QElapsedTimer clock_;
};
