#pragma once

#include "editor/model/EditorPrintout.h"

#include <QPrinter>

#include <functional>

class FaceResources;
class Machine;

// Prints the editor's printouts: the page setup kept between jobs (asked for
// once while none is kept), the print dialog, then the plan drawn page by
// page in points (1/72 inch), whatever the printer's resolution, in Verdana
// at 12 points. The key pictures of the overlay printout are the keys'
// released faces, drawn at four times their size for the paper.
//
// The two dialogs are hooks: the window's show the platform's dialogs, tests
// give their own (a PDF file as the printer).
class EditorPrinter {
  public:
    using Plan = std::function<std::vector<EditorPrintout::Item>(const EditorPrintout::Area&,
                                                                 const EditorPrintout::Measure&)>;

    EditorPrinter(Machine& m, FaceResources& resources);

    // True when the user confirmed.
    std::function<bool(QPrinter&)> pageSetupDialog;
    std::function<bool(QPrinter&)> printDialog;

    // Makes the page setup, shows the print dialog and prints the plan made
    // for the printer's page. False when the print dialog was cancelled.
    bool print(const Plan& plan);

    // The printout's font and its measure (any paint device: the texts are
    // laid out in points).
    static QFont font(EditorPrintout::Style style);
    static const EditorPrintout::Measure& measure();

  private:
    void render(QPrinter& printer, const std::vector<EditorPrintout::Item>& plan);

    Machine& m_;
    FaceResources& resources_;
};
