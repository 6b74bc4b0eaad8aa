#pragma once

#include "core/FaceView.h"
#include "core/Machine.h"

#include <QObject>

#include <algorithm>
#include <vector>

// A face that counts what the engine asks it to redraw.
class RecordingView : public FaceView {
  public:
    void displayChanged() override { ++displays; }
    void keysChanged() override { ++keyRedraws; }
    void pressedKeyChanged(int index) override { pressed.push_back(index); }
    void shiftChanged() override { ++shiftRedraws; }
    void setDisplayVisible(bool visible) override { visibility.push_back(visible); }
    void drawDisplay(const QString& text) override { drawn.push_back(text); }

    int displays = 0;
    int keyRedraws = 0;
    int shiftRedraws = 0;
    std::vector<int> pressed;
    std::vector<bool> visibility;
    std::vector<QString> drawn;
};

// The machine's change notices, each as it came. flush() delivers the one
// that waits, as the end of the current event would.
class RecordingChanges {
  public:
    explicit RecordingChanges(Machine& m) : m_(m) {
        QObject::connect(&m.changes(), &MachineChanges::changed, &context_,
                         [this](Aspects what) { notices.push_back(what); });
    }
    void flush() { m_.changes().flush(); }
    // The notices that carried any of these aspects.
    int count(Aspects any) const {
        return int(std::count_if(notices.begin(), notices.end(),
                                 [any](Aspects what) { return bool(what & any); }));
    }

    std::vector<Aspects> notices;

  private:
    Machine& m_;
    QObject context_;
};
