#pragma once

#include <QString>

// The print and export window serves File > Print and File > Export; the
// opener sets its title, its action button's caption (the mode switch: the
// button prints when it reads "Print" and exports otherwise) and whether the
// page-setup button shows, so the mode of an earlier opening never carries
// over.
enum class PrintingMode { Print, Export };

struct PrintingSetup {
    QString title;
    QString doItCaption;
    bool pageSetupVisible;
};

inline PrintingSetup printingSetup(PrintingMode mode) {
    if (mode == PrintingMode::Print)
        return {QStringLiteral("Print Setup"), QStringLiteral("Print"), true};
    return {QStringLiteral("Export to Text File"), QStringLiteral("Export"), false};
}
