/*
 * Builds the host window that stays on top; CustomizeWindowHint drops the default decorations, so
 * only the hints listed are asked for.
 */
#include "windows/host/WFloat.h"

Qt::WindowFlags WFloat::frame() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
}

WFloat::WFloat(Machine& m, WorkbenchSettings& settings, std::function<bool()> appQuitting)
    : HostWindow(m, settings, kKind, frame(), std::move(appQuitting)) {}
