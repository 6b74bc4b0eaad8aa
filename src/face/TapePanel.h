#pragma once

#include <QWidget>

#include <array>

class Machine;
class QTableView;
class TapeItemModel;

// The printer panel beside the keys: a plain read-only view of the machine's
// paper tape, left text and right text, the cursor row (the newest, as a rule)
// in view. The rows live in the machine, so a panel made for a new face shows
// the same tape; the view reads them through an item model and only ever
// handles the rows that change or show.
class TapePanel : public QWidget {
  public:
    TapePanel(Machine& m, QWidget* parent);

    // Lays the list out for the panel's size and the scale, in the tape font.
    void DrawMe();
    QTableView* lbTape() const { return list_; }

  private:
    // The widest right text of rows first..last (all when last < first),
    // taken into the right column's width.
    void measure(int first, int last);
    // The width of a text in the list's font.
    int textWidth(const QString& text);
    // Splits the list's width between the columns so that the values in the
    // right column show whole (up to 70 % of the width; 40 % at least).
    void fitColumns();
    void follow(int row);

    Machine& m_;
    TapeItemModel* model_;
    QTableView* list_;
    std::array<int, 256> advances_{};  // of the first 256 characters; -1: not measured yet
    int rightWidth_ = -1;              // the widest right text so far, in pixels; -1: not measured
};
