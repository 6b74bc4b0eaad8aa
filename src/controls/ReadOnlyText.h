#pragma once

#include <QAccessibleInterface>
#include <QString>

// A text assistive technology reads and cannot change: the whole of line(),
// without caret, selection or attributes. An object that shows a text it
// does not let the user edit (the calculator's display, a pop-up's choice)
// gives it through this.
class ReadOnlyText : public QAccessibleTextInterface {
  public:
    QString text(int start, int end) const override { return line().mid(start, end - start); }
    int characterCount() const override { return int(line().size()); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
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
    virtual QString line() const = 0;
};
