#pragma once

// What the engine asks of the calculator face on screen. The engine decides
// what to show; the face only renders it. A machine without a face (tests, the
// headless driver) has no view.
class FaceView {
  public:
    virtual ~FaceView() = default;
    // The display text or annunciators changed: render them again.
    virtual void displayChanged() {}
    // The keyboard state changed: rebuild the key and label pictures.
    virtual void keysChanged() {}
};
