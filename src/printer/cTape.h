#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class ExpandLB;
class FaceResources;
class Machine;
class TapeItemModel;
struct WorkbenchSettings;

// One of the tape's four picture buttons. The action runs on every release,
// wherever the pointer is then; the picture is all it draws. For assistive
// technology it is a push button named by its caption whose press action
// clicks it. The trace button is checkable: checked while trace mode is on,
// which only the tape sets (a click never flips it by itself).
class TapeButton : public QAbstractButton {
  public:
    TapeButton(int index, QWidget* parent);
    int Index() const { return index_; }
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    std::function<void(int)> mouseDown;
    std::function<void(int)> mouseUp;

  protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int index_;
    QImage picture_;
};

// The paper tape in the printer panel beside the keys: the tape list lbTape
// (the machine's tape rows, the newest in view) and four buttons under it:
// trace mode on and off, save the tape, append a tape file to it, clear the
// tape. The rows live in the machine, so a tape made for a new face shows
// the same rows. The panel behind is the face's backdrop.
class cTape : public QWidget {
  public:
    // The tape font comes from settings, which must outlive the tape.
    cTape(Machine& m, WorkbenchSettings& settings, FaceResources& resources, QWidget* parent);
    ~cTape() override;

    // Lays the list and the buttons out for the tape's size and the scale,
    // in the tape font, and redraws the buttons (the trace button lit while
    // trace mode is on).
    void DrawMe();

    ExpandLB* lbTape() const { return list_; }
    TapeButton* buTape(int index) const { return buttons_[size_t(index)]; }

    void buTape_MouseDown(int index);
    void buTape_MouseUp(int index);

    // Button index's picture (lit: pressed, or the trace button while trace
    // mode is on) for a screen of device pixel ratio `ratio`: the face's art
    // drawn at the next whole ratio up and brought to the pixels shown, so
    // that the buttons are as sharp as the keys beside them.
    static QImage buttonPicture(FaceResources& resources, int index, bool lit, qreal ratio);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QImage buttonPicture(int index, bool lit) const;
    // The trace button lit while trace mode is on.
    void showTraceMode();
    // Splits the list's width between the columns: 60 % for the left one,
    // the rest for the right one.
    void fitColumns();
    // After a print, an append or a load the list's cursor row is the newest
    // row, so that Copy takes what was printed last.
    void cursorTo(int row);
    // Scrolls the newest row (the cursor row of the tape) whole into view.
    void follow(int row);

    Machine& m_;
    WorkbenchSettings& settings_;
    FaceResources& resources_;
    TapeItemModel* model_;
    ExpandLB* list_;
    // What the trace button shows, and the button held down (-1: none).
    bool traceLit_ = false;
    int held_ = -1;
    std::array<TapeButton*, 4> buttons_{};
};
