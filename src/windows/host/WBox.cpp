#include "windows/host/WBox.h"

Qt::WindowFlags WBox::frame() {
    return Qt::Window | Qt::FramelessWindowHint;
}

WBox::WBox(Machine& m, std::function<bool()> appQuitting)
    : HostWindow(m, kKind, frame(), std::move(appQuitting)) {}
