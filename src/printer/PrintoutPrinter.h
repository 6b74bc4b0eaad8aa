#pragma once

#include "printer/model/Printout.h"

#include <QPrinter>

#include <functional>

class FaceResources;
class QWidget;
struct WorkbenchSettings;

// Prints the printouts (the editor's, the report of the calculator state):
// the page setup kept between jobs (asked for once while none is kept), the
// print dialog, then the plan drawn page by
// page in points (1/72 inch), whatever the printer's resolution, in Verdana
// at 12 points. The key pictures of the overlay printout are the keys'
// released faces, drawn at four times their size for the paper.
//
// The two dialogs are hooks: the window's show the platform's dialogs, tests
// give their own (a PDF file as the printer).
class PrintoutPrinter {
  public:
    using Plan =
        std::function<std::vector<Printout::Item>(const Printout::Area&, const Printout::Measure&)>;

    // settings keeps the page setup and must outlive the printer.
    PrintoutPrinter(WorkbenchSettings& settings, FaceResources& resources);

    // True when the user confirmed.
    std::function<bool(QPrinter&)> pageSetupDialog;
    std::function<bool(QPrinter&)> printDialog;
    // Makes the two hooks show the platform's dialogs over a window.
    void showDialogsOver(QWidget* parent);

    // The page setup dialog on the platform's defaults; confirmed, its setup
    // is kept for the jobs to come. False when cancelled.
    bool pageSetup();

    // Makes the page setup, shows the print dialog and prints the plan made
    // for the printer's page. False when the print dialog was cancelled.
    bool print(const Plan& plan);

    // The printout's font and its measure (any paint device: the texts are
    // laid out in points).
    static QFont font(Printout::Style style);
    static const Printout::Measure& measure();

  private:
    void render(QPrinter& printer, const std::vector<Printout::Item>& plan);

    WorkbenchSettings& settings_;
    FaceResources& resources_;
};
