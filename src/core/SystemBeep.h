#pragma once

// The platform's alert sound for refused actions.
class SystemBeep {
  public:
    virtual ~SystemBeep() = default;
    virtual void beep() = 0;
};
