#include "printer/model/TapeModel.h"

#include <algorithm>

TapeModel::~TapeModel() {
    // A listener may let go (and remove itself) while it is told.
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* l : listeners)
        l->tapeDestroyed();
}

void TapeModel::setCurrentRow(int row) {
    const int current = (row >= 0 && row < rowCount()) ? row : -1;
    if (current == current_) return;
    current_ = current;
    for (Listener* l : listeners_)
        l->currentRowChanged(current_);
}

void TapeModel::append(const QString& left, const QString& right) {
    if (rowCount() >= kMaxRows) {
        const int count = std::min(kDropRows, rowCount());
        for (Listener* l : listeners_)
            l->rowsAboutToDrop(count);
        rows_.erase(rows_.begin(), rows_.begin() + count);
        dropped_ += count;
        current_ = std::max(-1, current_ - count);
        for (Listener* l : listeners_)
            l->rowsDropped();
    }
    const int row = rowCount();
    for (Listener* l : listeners_)
        l->rowAboutToAppend(row);
    rows_.push_back(Row{left, right, right.startsWith(QLatin1Char('"'))});
    for (Listener* l : listeners_)
        l->rowAppended(row);
    setCurrentRow(row);
}

void TapeModel::clear() {
    setRows({});
}

void TapeModel::setRows(Rows rows) {
    for (Listener* l : listeners_)
        l->aboutToReset();
    const size_t excess = rows.size() > size_t(kMaxRows) ? rows.size() - size_t(kMaxRows) : 0;
    rows.erase(rows.begin(), rows.begin() + qsizetype(excess));
    rows_ = std::move(rows);
    dropped_ = 0;
    current_ = rows_.empty() ? -1 : rowCount() - 1;
    for (Listener* l : listeners_)
        l->reset();
    for (Listener* l : listeners_)
        l->currentRowChanged(current_);
}

bool TapeModel::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column > 1) return false;
    Row& r = rows_[size_t(row)];
    if (column == 0) {
        r.left = text;
    } else {
        r.right = text;
        r.rightLeftAligned = text.startsWith(QLatin1Char('"'));
    }
    for (Listener* l : listeners_)
        l->cellChanged(row, column);
    return true;
}

bool TapeModel::removeRows(int first, int count) {
    if (first < 0 || first >= rowCount() || count <= 0) return false;
    const int last = std::min(rowCount(), first + count) - 1;
    for (Listener* l : listeners_)
        l->rowsAboutToRemove(first, last);
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    current_ = std::min(current_, rowCount() - 1);
    for (Listener* l : listeners_)
        l->rowsRemoved();
    return true;
}

void TapeModel::addListener(Listener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TapeModel::removeListener(Listener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}
