#include "windows/host/WMain.h"

Qt::WindowFlags WMain::frame() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

WMain::WMain(Machine& m, std::function<bool()> appQuitting)
    : HostWindow(m, kKind, frame(), std::move(appQuitting)) {}
