#pragma once

#include "windows/host/HostWindow.h"

// The host window as a floating window that stays in front of the windows of every application.
class WFloat : public HostWindow {
    Q_OBJECT

  public:
    static constexpr Kind kKind = Kind::Float;
    static Qt::WindowFlags frame();

    WFloat(Machine& m, WorkbenchSettings& settings, std::function<bool()> appQuitting);
};
