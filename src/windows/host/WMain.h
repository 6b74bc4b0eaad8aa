#pragma once

#include "windows/host/HostWindow.h"

// The host window as a normal document window.
class WMain : public HostWindow {
    Q_OBJECT

  public:
    static constexpr Kind kKind = Kind::Main;
    static Qt::WindowFlags frame();

    WMain(Machine& m, WorkbenchSettings& settings, std::function<bool()> appQuitting);
};
