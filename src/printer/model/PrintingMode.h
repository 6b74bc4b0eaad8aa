#pragma once

#include <QString>

// The print and export window serves File > Print and File > Export; the
// opener sets its title, its action button's caption (the mode switch: the
// button prints when it reads "Print" and exports otherwise) and whether the
// page-setup button shows, so the mode of an earlier opening never carries
// over.
enum class PrintingMode { Print, Export };

// How the window closed: unused; printed or exported; or printed or exported
// after the range test refused the number being keyed, which the window
// ends before it writes, as any command ends it (OUT OF RANGE shown, X 0).
enum class PrintingDone { Unused, Done, EntryRefused };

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
