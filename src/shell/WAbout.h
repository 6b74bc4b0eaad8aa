#pragma once

#include "controls/GuardedDialog.h"

class FaceResources;
class QPushButton;

// The About window: a fixed 450 × 450 application-modal dialog without a
// title bar, the splash picture drawn from its top-left corner, and a Close
// button that Return presses, in the bottom right corner clear of the
// splash's texts, which screen readers read as the window's texts. It
// deletes itself when closed.
class WAbout : public GuardedDialog {
    Q_OBJECT

  public:
    static constexpr QSize kSize{450, 450};
    // The Close button's least size; it grows with its caption's font.
    static constexpr QSize kCloseSize{120, 22};

    // Created hidden; one at a time (SingleWindow::instance).
    WAbout(FaceResources& resources, QWidget* parent = nullptr);
    ~WAbout() override;

    QPushButton* buClose1() const { return buClose1_; }
    void buClose1_Action();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Layout();
    void CreateControls();
    void placeClose();

    FaceResources& resources_;
    QPushButton* buClose1_ = nullptr;
};
