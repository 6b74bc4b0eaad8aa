#pragma once

#include "controls/GuardedDialog.h"

#include <QPointer>

class FaceResources;
class Machine;
class QCheckBox;
class QGroupBox;
class QPushButton;
class Wkeys;

// The preferences window, "qx-ZTK Preferences": four check boxes for the
// simulator's sounds, spoken feedback, the ON key quitting the application
// and the key-equivalence pop-ups, a button to the keyboard-equivalence
// window, Ok and Cancel. The boxes show the settings when the window opens;
// Ok stores them (they act from the next click, text, ON key or mouse entry;
// the quit writes them to the preferences file), Cancel drops them.
//
// A fixed 240 × 240 application-modal dialog without a close box, shown, not
// run: the event loop goes on. Return presses Ok, Escape Cancel. It deletes
// itself when closed, so the next opening shows the settings afresh.
class WPref : public GuardedDialog {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "qx-ZTK Preferences";
    static constexpr QSize kSize{240, 240};

    // Created hidden with its boxes loaded; one at a time
    // (SingleWindow::instance).
    WPref(Machine& m, FaceResources& resources, QWidget* parent = nullptr);
    ~WPref() override;

    QGroupBox* GroupBox1() const { return groupBox1_; }
    QCheckBox* cbSound() const { return cbSound_; }
    QCheckBox* cbSpeak() const { return cbSpeak_; }
    QCheckBox* cbOn() const { return cbOn_; }
    QCheckBox* cbKey() const { return cbKey_; }
    QPushButton* beKeys() const { return beKeys_; }
    QPushButton* buOk() const { return buOk_; }
    QPushButton* buCancel() const { return buCancel_; }
    // The keyboard-equivalence window that beKeys opened, while it is open.
    Wkeys* keysWindow() const;

    void beKeys_Action();
    void buOk_Action();
    // Escape too.
    void buCancel_Action();

  signals:
    // Ok stored the settings, or the keyboard-equivalence window closed,
    // maybe having stored its equivalences.
    void stored();

  private:
    struct Control;
    static const Control kControls[];

    void Layout();
    void CreateControls();
    void Event_Open();

    Machine& m_;
    FaceResources& resources_;
    QGroupBox* groupBox1_ = nullptr;
    QCheckBox* cbSound_ = nullptr;
    QCheckBox* cbSpeak_ = nullptr;
    QCheckBox* cbOn_ = nullptr;
    QCheckBox* cbKey_ = nullptr;
    QPushButton* beKeys_ = nullptr;
    QPushButton* buOk_ = nullptr;
    QPushButton* buCancel_ = nullptr;
    QPointer<Wkeys> keys_;
};
