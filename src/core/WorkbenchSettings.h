#pragma once

#include <QString>

#include <array>

// The workbench's own settings: where its windows stand, the font its
// memory viewer and paper tape write with, whether the memory viewer was
// open, and the page setup of the printouts. They are no part of the
// calculator: the application owns one and hands it to its windows by
// reference, the machine never sees it. It lives down here only because the
// preferences file keeps these fields between the machine's, so the file's
// reader and writer take it beside the machine.
struct WorkbenchSettings {
    QString FontType = QStringLiteral("Verdana");
    int FontSize = 10;
    // The host window's corner (0, 1), the memory viewer's place and size
    // (2 to 5); the rest is kept as read.
    std::array<int, 10> WCoord{};
    // The memory viewer is open (or was at the last quit: it comes back).
    bool bMemView = false;
    // The page setup kept between print jobs (printer/PageSetup.h), for this
    // session only: the preferences file has no place for it.
    QString PrinterSettings;

    // The cold start's font; the window places stay where they are.
    void coldStart() {
        FontType = QStringLiteral("Verdana");
        FontSize = 12;
    }
};
