/*
 * Builds the frameless host window by handing its flags to HostWindow's constructor.
 */
#include "windows/host/WBox.h"

Qt::WindowFlags WBox::frame() {
    return Qt::Window | Qt::FramelessWindowHint;
}

WBox::WBox(Machine& m, WorkbenchSettings& settings, std::function<bool()> appQuitting)
    : HostWindow(m, settings, kKind, frame(), std::move(appQuitting)) {}
