#include "windows/host/WFloat.h"

Qt::WindowFlags WFloat::frame() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
}

WFloat::WFloat(Machine& m, std::function<bool()> appQuitting)
    : HostWindow(m, kKind, frame(), std::move(appQuitting)) {}
