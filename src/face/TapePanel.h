#pragma once

#include <QWidget>

class Machine;
class QTableWidget;

// The printer panel beside the keys: the rows of the machine's paper tape in
// a plain read-only list, left text and right text, the newest row in view.
// The rows live in the machine, so a panel made for a new face shows the
// same tape.
class TapePanel : public QWidget {
  public:
    TapePanel(Machine& m, QWidget* parent);

    // Lays the list out for the panel's size and the scale, in the tape font.
    void DrawMe();
    QTableWidget* lbTape() const { return list_; }

  private:
    void reload();
    void addRow(int row);
    // Splits the list's width between the columns so that the values in the
    // right column show whole (up to 70 % of the width; 40 % at least).
    void fitColumns();

    Machine& m_;
    QTableWidget* list_;
    int rightWidth_ = 0;  // the widest right text so far, in pixels
};
