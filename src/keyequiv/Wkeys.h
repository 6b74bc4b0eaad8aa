#pragma once

#include "controls/GuardedDialog.h"
#include "face/FaceRenderer.h"
#include "keyequiv/model/KeyEquivEditor.h"

#include <QImage>

#include <array>

class FaceResources;
class KeyCapture;
class Machine;
class ElidedField;
class FocusRing;
class QPushButton;
class WkeysKey;

// The keyboard equivalences window, "qx-ZTK Keyboard Equivalences": the 39
// calculator keys as pictures placed as on the calculator, under each a label
// that names the computer keys bound to it (blue, or red while the key has no
// usable code), a tiny capture field that holds the keyboard focus, and the
// buttons Default, Clear, Cancel and Save. Where the keyboard is shows as a
// ring: around the focused button, or, while the capture field has it,
// around what typing binds to (boundArea).
//
// The window is thin: it wires the controls to a KeyEquivEditor, which holds
// the working copy and the selected key, and redraws with Keynormal after
// every change. It is application-modal but opened with show(), so the event
// loop keeps running underneath; it deletes itself when it closes (Save,
// Cancel, the close box), and the next opening starts again from the live
// table.
class Wkeys : public GuardedDialog {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "qx-ZTK Keyboard Equivalences";
    // The design's size: the window's where the screen has room for it.
    static constexpr QSize kSize{725, 350};

    // Created hidden with its working copy taken from the live table and
    // kept there; one at a time (SingleWindow::instance).
    Wkeys(Machine& m, FaceResources& resources, QWidget* parent = nullptr);
    ~Wkeys() override;

    const KeyEquivEditor& editor() const { return editor_; }

    // Redraws every label, label colour and key picture from the working copy
    // and the selection, then gives the capture field the focus.
    void Keynormal();
    // Key i's picture as this window shows it: the face's released or pressed
    // key with its normal legends, scaled to width × height; SHIFT (50 × 40)
    // and the top-row keys (75 × 25) always at their own size.
    QImage GetKeyPicture(int index, bool pressed, int width, int height) const;

    WkeysKey* k(int index) const { return k_.at(size_t(index)); }
    ElidedField* efT(int index) const { return efT_.at(size_t(index)); }
    KeyCapture* efKeyDown() const { return efKeyDown_; }
    QPushButton* ButSave() const { return butSave_; }
    QPushButton* ButCancel() const { return butCancel_; }
    QPushButton* ClrClear() const { return clrClear_; }
    QPushButton* Default() const { return default_; }

    void ButSave_Action();
    void ButCancel_Action();
    void ClrClear_Action();
    void Default_Action();

    // The label colours: red while the key has no usable code, else blue.
    static QColor labelColour(bool unbound);
    // What the keys typed into the capture field bind to, in the page's
    // coordinates: the selected key with its label, or every key while none
    // is selected. The capture field's focus ring stands around it.
    QRect boundArea() const;
    FocusRing* captureRing() const { return captureRing_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void Layout();
    void CreateControls();
    // The keys' pictures at the pixel ratio of the window's screen.
    void drawKeys();
    // The keys drawn anew where the window's screen has another pixel ratio.
    void redrawForScreen();
    void Event_Open();
    void k_MouseDown(int index);
    void k_MouseUp(int index);
    void efKeyDown_KeyDown(const QString& text);
    QPushButton* button(const QString& caption, int left, void (Wkeys::*action)());

    // The controls' parent, kSize large, in a scroll area as large as the
    // window.
    QWidget* page_ = nullptr;
    FaceRenderer renderer_;
    KeyEquivEditor editor_;
    std::array<WkeysKey*, 39> k_{};
    std::array<ElidedField*, 39> efT_{};
    KeyCapture* efKeyDown_ = nullptr;
    FocusRing* captureRing_ = nullptr;
    QPushButton* butSave_ = nullptr;
    QPushButton* butCancel_ = nullptr;
    QPushButton* clrClear_ = nullptr;
    QPushButton* default_ = nullptr;
};
