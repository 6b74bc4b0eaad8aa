/*
 * Keeps the tape's rows, its cursor row and a count of dropped rows, and reports changes to the
 * registered listeners. Adding, dropping, removing and replacing rows are told before and after,
 * because a listener may still need the old state at the first call; a cell edit or a cursor move
 * is told only once done. Appending first makes room at the top, then adds, then moves the cursor,
 * so listeners already know the row it names.
 */
#include "printer/model/TapeModel.h"

#include <algorithm>
#include <iterator>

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

void TapeModel::dropTop(int count) {
    if (count <= 0) return;
    for (Listener* l : listeners_)
        l->rowsAboutToDrop(count);
    rows_.erase(rows_.begin(), rows_.begin() + count);
    dropped_ += count;
    // The cursor follows its row: after a drop of 1000, row 99999 becomes 98999, and a dropped row
    // gives -1. Listeners are not told here; both append methods set the cursor afterwards.
    current_ = std::max(-1, current_ - count);
    for (Listener* l : listeners_)
        l->rowsDropped();
}

void TapeModel::append(const QString& left, const QString& right) {
    if (rowCount() >= kMaxRows) dropTop(std::min(kDropRows, rowCount()));
    const int row = rowCount();
    for (Listener* l : listeners_)
        l->rowsAboutToAppend(row, row);
    rows_.push_back(Row{left, right, right.startsWith(QLatin1Char('"'))});
    for (Listener* l : listeners_)
        l->rowsAppended();
    setCurrentRow(row);
}

void TapeModel::append(Rows rows, qint64 gone) {
    if (rows.empty()) return;
    // Row by row, the roll fills up to kMaxRows; from then on every row that
    // finds it full first drops kDropRows, so the count runs through the same
    // cycle of kDropRows rows again and again.
    const qint64 total = rowCount() + std::max<qint64>(0, gone) + qint64(rows.size());
    // Past the limit the count cycles from 99001 to 100000: a total of 100001 keeps 99001, 101000
    // keeps 100000, and 101001 keeps 99001 again.
    const qint64 kept =
        total <= kMaxRows ? total : kMaxRows - kDropRows + 1 + (total - kMaxRows - 1) % kDropRows;
    // The oldest rows go first: the tape's own, then the lost ones, then the
    // oldest of the new.
    const qint64 excess = total - kept;
    // With 500 own rows, 200 gone and 100500 new, the total is 101200 and 99200 stay; the excess
    // of 2000 takes the 500, the 200, then 1300 of the new.
    const int ownGoing = int(std::min<qint64>(excess, rowCount()));
    const qint64 newGoing = std::max<qint64>(0, excess - ownGoing - std::max<qint64>(0, gone));
    dropTop(ownGoing);
    if (newGoing > 0) {
        rows.erase(rows.begin(), rows.begin() + qsizetype(newGoing));
        // Listeners never saw these rows, so only the counter records them.
        dropped_ += newGoing;
    }
    const int first = rowCount();
    const int last = first + int(rows.size()) - 1;
    for (Listener* l : listeners_)
        l->rowsAboutToAppend(first, last);
    std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
    for (Listener* l : listeners_)
        l->rowsAppended();
    setCurrentRow(last);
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
    // Told even when the number is unchanged, unlike in setCurrentRow, since it now names a
    // different row.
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
    // Uses the count after the erase: with 10 rows and the cursor on 9, cutting the last two puts
    // it on 7, and cutting all gives -1.
    current_ = std::min(current_, rowCount() - 1);
    for (Listener* l : listeners_)
        l->rowsRemoved();
    return true;
}

// Adding twice has no effect. The pointer is not owned, and the list must not change during a
// notification, as those loops run over it directly, except in the destructor.
void TapeModel::addListener(Listener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TapeModel::removeListener(Listener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}
