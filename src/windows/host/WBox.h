#pragma once

#include "windows/host/HostWindow.h"

// The host window as a plain box without title bar or frame, moved by dragging its body.
class WBox : public HostWindow {
    Q_OBJECT

  public:
    static constexpr Kind kKind = Kind::Box;
    static Qt::WindowFlags frame();

    WBox(Machine& m, WorkbenchSettings& settings, std::function<bool()> appQuitting);
};
