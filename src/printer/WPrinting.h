#pragma once

#include "controls/GuardedDialog.h"
#include "printer/PrintoutPrinter.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/PrintingMode.h"

#include <array>

class FaceResources;
class Machine;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The print and export window of File > Print and File > Export: the user
// ticks the parts of the calculator state to put out and presses the action
// button, which prints the report (when it reads "Print") or writes the text
// export. Each opening is a new window in its fresh state; only the kept page
// setup carries over.
//
// The range fields are checked as the focus leaves them: a refused value
// beeps, turns red and takes the focus back with its text selected; the
// checks only guide the user, the report and the export bound the ranges.
// When a click took the focus away, the clicked control acts first (Export,
// Print, Cancel, a box) and the field takes the focus back after it.
// Cancel and the close box close the window; Escape does not (it is not the
// window's cancel key: a slip of the finger keeps the choices). Return
// presses the action button.
class WPrinting : public GuardedDialog {
  public:
    // settings keeps the page setup and must outlive it.
    WPrinting(Machine& m, WorkbenchSettings& settings, FaceResources& resources, PrintingMode mode,
              QWidget* parent = nullptr);

    // The choices as the controls show them now.
    ExportChoices choices() const;
    PrintoutPrinter& printer() { return printer_; }

    // The action button's two actions; each closes the window when done.
    void Printing();
    void Export();
    // Once the window has closed: whether it printed or exported, and whether
    // the range test refused the number being keyed before it did.
    PrintingDone done() const;

    QCheckBox* cbMain() const { return cbMain_; }
    QCheckBox* cbA() const { return cbA_; }
    QCheckBox* cbStack(int i) const { return cbStack_[size_t(i)]; }
    QCheckBox* cbMemory() const { return cbMemory_; }
    QCheckBox* cbFlag() const { return cbFlag_; }
    QCheckBox* cbProgram() const { return cbProgram_; }
    QCheckBox* cbUser() const { return cbUser_; }
    QCheckBox* cbPaper() const { return cbPaper_; }
    QRadioButton* rbMemory(int i) const { return rbMemory_[size_t(i)]; }
    QRadioButton* rbFlag(int i) const { return rbFlag_[size_t(i)]; }
    QLineEdit* efMemFrom() const { return efMemFrom_; }
    QLineEdit* efMemTo() const { return efMemTo_; }
    QLineEdit* efFlagFrom() const { return efFlagFrom_; }
    QLineEdit* efFlagTo() const { return efFlagTo_; }
    QLabel* stMemory() const { return stMemory_; }
    QLabel* stFlag() const { return stFlag_; }
    QGroupBox* grStack() const { return grStack_; }
    QGroupBox* grMemory() const { return grMemory_; }
    QGroupBox* grFlag() const { return grFlag_; }
    QPushButton* buPageSetUp() const { return buPageSetUp_; }
    QPushButton* buCancel() const { return buCancel_; }
    QPushButton* buDoIt() const { return buDoIt_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateControls();
    QLineEdit* rangeField(QWidget* parent, const char* name, const QRect& at, const QString& text);
    // Enabling of the range fields by the "All" radio buttons.
    void rbMemory_Action();
    void rbFlag_Action();
    void buPageSetUp_Action();
    void buDoIt_Action();
    void endEntry();
    // The check of the range field the focus left, for the reason it left.
    void rangeFieldLeft(QLineEdit* field, Qt::FocusReason reason);
    // Gives a refused field the focus back once the move away is over.
    void refocus(QLineEdit* field);

    Machine& m_;
    PrintoutPrinter printer_;
    QCheckBox* cbMain_;
    QCheckBox* cbA_;
    std::array<QCheckBox*, 5> cbStack_{};
    QCheckBox* cbMemory_;
    QCheckBox* cbFlag_;
    QCheckBox* cbProgram_;
    QCheckBox* cbUser_;
    QCheckBox* cbPaper_;
    std::array<QRadioButton*, 2> rbMemory_{};
    std::array<QRadioButton*, 2> rbFlag_{};
    QLineEdit* efMemFrom_;
    QLineEdit* efMemTo_;
    QLineEdit* efFlagFrom_;
    QLineEdit* efFlagTo_;
    QLabel* stMemory_;
    QLabel* stFlag_;
    QGroupBox* grStack_;
    QGroupBox* grMemory_;
    QGroupBox* grFlag_;
    QPushButton* buPageSetUp_;
    QPushButton* buCancel_;
    QPushButton* buDoIt_;
    // A refused field is taking the focus back: the field that loses it then
    // is not checked, so two refused fields never hand the focus to and fro.
    bool refocusing_ = false;
    bool entryRefused_ = false;
};
