#pragma once

#include <QString>

#include <deque>
#include <vector>

// The paper tape's rows: a left text and a right text, the right one
// left-aligned when it begins with a double quote. The application owns the
// tape, so it outlives any face or window that shows it.
//
// The roll holds at most kMaxRows rows: once it is full, a new row pushes the
// oldest kDropRows off the top, so a program printing in trace mode for days
// keeps the memory and the time of every step steady. Appending is O(1), and
// O(1) for a view too on average: a view pays for a removal at the top in
// proportion to the rows it holds, once per kDropRows rows.
//
// Views listen through Listener, told before and after every change so that
// an item model (TapeItemModel) can bracket it; a change of one row costs a
// view that one row, never a pass over the tape.
class TapeModel {
  public:
    static constexpr int kMaxRows = 100000;
    static constexpr int kDropRows = 1000;

    struct Row {
        QString left;
        QString right;
        bool rightLeftAligned = false;
    };
    using Rows = std::deque<Row>;

    class Listener {
      public:
        virtual ~Listener() = default;
        // The first count rows are about to drop off the top; then they did.
        virtual void rowsAboutToDrop(int count) = 0;
        virtual void rowsDropped() = 0;
        // Rows are about to be appended at indexes first..last; then they
        // were.
        virtual void rowsAboutToAppend(int first, int last) = 0;
        virtual void rowsAppended() = 0;
        // Rows first..last are about to be removed (the user cut them); then
        // they were.
        virtual void rowsAboutToRemove(int first, int last) = 0;
        virtual void rowsRemoved() = 0;
        // The text of one cell changed (column 0 left, 1 right).
        virtual void cellChanged(int row, int column) = 0;
        // Every row is about to be replaced (a loaded file, an import, a
        // cleared tape); then they were.
        virtual void aboutToReset() = 0;
        virtual void reset() = 0;
        // The cursor row moved (-1: none).
        virtual void currentRowChanged(int row) = 0;
        // The tape itself is going; the listener must let go of it.
        virtual void tapeDestroyed() = 0;
    };

    TapeModel() = default;
    ~TapeModel();
    TapeModel(const TapeModel&) = delete;
    TapeModel& operator=(const TapeModel&) = delete;

    const Rows& rows() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    // The cursor row, -1 when the tape is empty.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // The rows that dropped off the top since the tape was last replaced.
    qint64 dropped() const { return dropped_; }

    // Appends a row at the bottom and makes it the cursor row.
    void append(const QString& left, const QString& right);
    // Appends rows at the bottom as printing them one after another would:
    // the oldest rows drop off the top as append() drops them, and the last
    // row becomes the cursor row. `gone` rows came before them and are lost
    // already (the oldest rows of a file longer than the roll): they fill the
    // roll all the same. Alignment of the right cells as given.
    void append(Rows rows, qint64 gone = 0);
    void clear();
    // Replaces every row at once (a loaded tape file, an import), keeping the
    // newest kMaxRows; the last row becomes the cursor row.
    void setRows(Rows rows);

    // The user's edits of the list. A cell's text (column 0 left, 1 right;
    // the right one aligned as a printed one is, by its first character);
    // false for a cell that is not there.
    bool setCell(int row, int column, const QString& text);
    // Removes count rows from first, as many as there are; false when there
    // is none. The cursor row keeps its number while it names a row, else it
    // is the last row: a view's cursor stays where the user left it.
    bool removeRows(int first, int count);

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

  private:
    void dropTop(int count);

    Rows rows_;
    int current_ = -1;
    qint64 dropped_ = 0;
    std::vector<Listener*> listeners_;
};
