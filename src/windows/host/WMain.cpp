/*
 * Builds the ordinary titled host window; its flags ask for minimize and close buttons but for no
 * maximize button.
 */
#include "windows/host/WMain.h"

Qt::WindowFlags WMain::frame() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

WMain::WMain(Machine& m, WorkbenchSettings& settings, std::function<bool()> appQuitting)
    : HostWindow(m, settings, kKind, frame(), std::move(appQuitting)) {}
