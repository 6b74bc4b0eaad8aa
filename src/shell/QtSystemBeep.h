/*
 * Lets code that knows only SystemBeep sound Qt's beep.
 */
#pragma once

#include "core/SystemBeep.h"

class QtSystemBeep : public SystemBeep {
  public:
    void beep() override;
};
