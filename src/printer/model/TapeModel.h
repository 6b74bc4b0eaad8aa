#pragma once

#include <QString>

#include <functional>
#include <vector>

// The paper tape's rows: a left text and a right text, the right one
// left-aligned when it begins with a double quote. The application owns the
// tape, so it outlives any face or window that shows it; a view listens for
// appended rows (cheap, one at a time) and for wholesale changes.
class TapeModel {
  public:
    struct Row {
        QString left;
        QString right;
        bool rightLeftAligned = false;
    };

    const std::vector<Row>& rows() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    // The cursor row, -1 when the tape is empty.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);

    void append(const QString& left, const QString& right);
    void clear();
    // Replaces every row at once (a loaded tape file, an import).
    void setRows(std::vector<Row> rows);

    // Called after a row was appended (its index) and after a wholesale change.
    std::function<void(int)> onAppended;
    std::function<void()> onReset;

  private:
    std::vector<Row> rows_;
    int current_ = -1;
};
