#pragma once

#include <QAccessible>

// The text of a read-only control as assistive technology reads it: the
// whole text, without a selection or a caret a reader can move. An object
// for such a control derives from it beside QAccessibleWidget and gives the
// text it shows; one with a caret of its own gives that too.
class ReadOnlyTextInterface : public QAccessibleTextInterface {
  public:
    QString text(int start, int end) const override;
    int characterCount() const override;
    QString attributes(int offset, int* start, int* end) const override;
    void selection(int selectionIndex, int* start, int* end) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

  protected:
    // The text the control shows now.
    virtual QString shownText() const = 0;
};
