#pragma once

#include "core/FaceView.h"
#include "core/ShellHooks.h"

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

// A shell that counts the engine's calls.
class RecordingShell : public ShellHooks {
  public:
    void updMenuBar() override { ++menuUpdates; }
    void memViewRefresh() override { ++viewerRefreshes; }
    void memViewSetVisible(bool visible) override { viewerVisibility.push_back(visible); }
    void relayoutFace() override { ++relayouts; }

    int menuUpdates = 0;
    int viewerRefreshes = 0;
    int relayouts = 0;
    std::vector<bool> viewerVisibility;
};
