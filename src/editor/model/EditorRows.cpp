/*
 * Keeps a table of text cells as a Qt model, with one note per row held in a second vector at the
 * same index. Changes from the owner and from a view end in the same storage: setData passes
 * through setCell, and reads pass through cell, where the bounds are checked. The methods that
 * add, remove or replace rows change both vectors between the begin and end calls Qt requires, so
 * attached views never meet a half-made change.
 */
#include "editor/model/EditorRows.h"

#include <algorithm>

EditorRows::EditorRows(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns) {}

// Pads with empty cells or cuts from the end: with three columns, a row of one cell gains two and
// a row of five loses its last two.
QStringList EditorRows::fitted(QStringList cells) const {
    cells.resize(columns_);
    return cells;
}

QString EditorRows::cell(int row, int column) const {
    if (!hasRow(row) || column < 0 || column >= columns_) return {};
    return rows_[size_t(row)][column];
}

void EditorRows::setCell(int row, int column, const QString& text) {
    if (!hasRow(row) || column < 0 || column >= columns_) return;
    QString& c = rows_[size_t(row)][column];
    // An equal text sends no dataChanged, so listeners don't take it for an edit.
    if (c == text) return;
    c = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void EditorRows::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    for (QStringList& r : rows_)
        r = fitted(std::move(r));
    // Notes belonged to the old rows, so each new row starts with an empty one.
    notes_.assign(rows_.size(), QString());
    endResetModel();
}

void EditorRows::insertEmptyRow(int row) {
    row = std::clamp(row, 0, count());
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, fitted({}));
    notes_.insert(notes_.begin() + row, QString());
    endInsertRows();
}

void EditorRows::insertRows(int row, std::vector<QStringList> rows) {
    if (rows.empty()) return;
    row = std::clamp(row, 0, count());
    for (QStringList& r : rows)
        r = fitted(std::move(r));
    // Qt wants the last row inclusive, hence the -1: two rows put in at 3 are announced as 3 to 4.
    beginInsertRows({}, row, row + int(rows.size()) - 1);
    rows_.insert(rows_.begin() + row, std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    // Moving the cells out leaves the size of rows as it was, so it still gives the number of
    // notes to add.
    notes_.insert(notes_.begin() + row, rows.size(), QString());
    endInsertRows();
}

void EditorRows::setColumn(int column, const QStringList& texts) {
    if (column < 0 || column >= columns_) return;
    int first = -1, last = -1;
    // Stops at the shorter of the two: spare texts are dropped and rows without a text keep
    // theirs.
    for (int r = 0; r < std::min(count(), int(texts.size())); ++r) {
        QString& c = rows_[size_t(r)][column];
        if (c == texts[r]) continue;
        c = texts[r];
        if (first < 0) first = r;
        last = r;
    }
    // One span covers every change: if only rows 2 and 5 differ, 2 to 5 is announced, unchanged
    // rows between included.
    if (first >= 0)
        emit dataChanged(index(first, column), index(last, column),
                         {Qt::DisplayRole, Qt::EditRole});
}

void EditorRows::removeRow(int row) {
    if (!hasRow(row)) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    notes_.erase(notes_.begin() + row);
    endRemoveRows();
}

void EditorRows::setNote(int row, const QString& note) {
    if (hasRow(row)) notes_[size_t(row)] = note;
}

QString EditorRows::note(int row) const {
    return hasRow(row) ? notes_[size_t(row)] : QString();
}

void EditorRows::setHeading(const QStringList& heading) {
    heading_ = heading;
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

int EditorRows::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : count();
}

int EditorRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QStringList EditorRows::shownRow(int r) const {
    QStringList cells;
    for (int column = 0; column < columns_; ++column)
        cells << data(index(r, column)).toString();
    return cells;
}

QVariant EditorRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const QString kept = cell(index.row(), index.column());
    return role == Qt::DisplayRole && shown_ ? shown_(index.column(), kept) : kept;
}

bool EditorRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !hasRow(index.row())) return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags EditorRows::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant EditorRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section >= 0 && section < heading_.size() ? heading_[section] : QVariant();
}

bool EditorRows::removeRows(int row, int count, const QModelIndex& parent) {
    // The parameter hides the method count(), hence this->. A range that runs past the end is
    // refused whole: of five rows, 2 from row 3 go, but 3 from row 3 remove nothing.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > this->count()) return false;
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    notes_.erase(notes_.begin() + row, notes_.begin() + row + count);
    endRemoveRows();
    return true;
}
