#pragma once

#include <QString>

// What the engine asks of the calculator face on screen. The engine decides
// what to show; the face only renders it. A machine without a face (tests, the
// headless driver) has no view.
class FaceView {
  public:
    virtual ~FaceView() = default;
    // The display text or annunciators changed: render them again. The text is
    // Calculator::DisplayText; while bOFF is set the display and annunciators
    // are hidden. The engine records DispReg in PrevDisp only after this call
    // returns, so a face can tell a new message (to scroll) from a shown one.
    virtual void displayChanged() {}
    // The keyboard state changed: rebuild the key and label pictures.
    virtual void keysChanged() {}
    // The key drawn pressed: a face key index 0..38, or -1 for none.
    virtual void pressedKeyChanged(int /*index*/) {}
    // SHIFT was toggled: the SHIFT key's own picture follows flag 47.
    virtual void shiftChanged() {}
    // Hides or shows the display at once, ahead of the next redraw (the POWER
    // key hides it before the application quits).
    virtual void setDisplayVisible(bool /*visible*/) {}
    // Draws text on the display at once, in place of Calculator::DisplayText,
    // until the next displayChanged: the running indicator of a program run,
    // redrawn every 10 ms tick.
    virtual void drawDisplay(const QString& /*text*/) {}
    // The scrolling message moved: show the display-wide window of the line
    // that begins VarsSimulator::ScrollView pixels from its left end.
    virtual void scrollMoved() {}
    // The user turned a quit down (Cancel in its questions): the calculator
    // stays as the quit left it. A face switched off says so again, which it
    // said while the question drew the user away.
    virtual void quitTurnedDown() {}
};
