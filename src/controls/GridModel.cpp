/*
 * Holds a table of cells, each with text, alignment, bold, italic and a tag, and serves it to Qt's
 * views through the item model interface. Each row has exactly columns_ cells and columnAlignment_
 * as many entries, so one bounds check in at() covers every cell access. Reads outside the table
 * give empty values and writes there do nothing. Cell writes go through change(), which tells the
 * views, while changes to the rows or the column count stand between Qt's begin and end calls.
 */
#include "controls/GridModel.h"

#include <algorithm>
#include <utility>

GridModel::GridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::max(0, columns)) {
    columnAlignment_.resize(size_t(columns_));
}

void GridModel::setColumnCount(int columns) {
    columns = std::max(0, columns);
    if (columns == columns_) return;
    // A reset makes views drop their selection and their indexes, which is why an unchanged count
    // returns before it.
    beginResetModel();
    columns_ = columns;
    columnAlignment_.resize(size_t(columns_));
    // Cells past a smaller count are lost with their text; a larger count adds blank cells on the
    // right.
    for (Row& r : rows_)
        r.resize(size_t(columns_));
    endResetModel();
}

void GridModel::setHeading(const QStringList& heading) {
    heading_ = heading;
    // Without columns the last section would be -1, so nothing is announced. The heading is kept
    // all the same, and its length need not match the column count.
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

// Fits any list of texts to the table's width: with three columns, two texts leave the third cell
// blank, and a fourth text is ignored.
GridModel::Row GridModel::makeRow(const QStringList& cells) const {
    Row r(static_cast<size_t>(columns_));
    for (int c = 0; c < std::min(columns_, int(cells.size())); ++c)
        r[size_t(c)].text = cells[c];
    return r;
}

int GridModel::AddRow(const QStringList& cells) {
    const int row = ListCount();
    beginInsertRows({}, row, row);
    rows_.push_back(makeRow(cells));
    endInsertRows();
    return row;
}

void GridModel::InsertRow(int row, const QStringList& cells) {
    // A row out of range is moved to the nearest end, where insertRows() refuses it: in a list of
    // 4 rows, 9 appends at 4 and -1 inserts at 0.
    row = std::clamp(row, 0, ListCount());
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, makeRow(cells));
    endInsertRows();
}

void GridModel::RemoveRow(int row) {
    // The range check is in removeRows(), so a row that does not exist is left without effect.
    removeRows(row, 1);
}

void GridModel::DeleteAllRows() {
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void GridModel::setRows(const std::vector<QStringList>& rows) {
    beginResetModel();
    rows_.clear();
    // Room for all rows is taken at once, so adding them does not move the earlier ones.
    rows_.reserve(rows.size());
    for (const QStringList& cells : rows)
        rows_.push_back(makeRow(cells));
    endResetModel();
}

const GridModel::CellData* GridModel::at(int row, int column) const {
    if (row < 0 || row >= ListCount() || column < 0 || column >= columns_) return nullptr;
    return &rows_[size_t(row)][size_t(column)];
}

GridModel::CellData* GridModel::at(int row, int column) {
    // Dropping const is sound because this overload runs only on a model that is not const itself.
    return const_cast<CellData*>(std::as_const(*this).at(row, column));
}

// Applies f to the cell and then announces that cell with the one role given, so that a view
// reading the model in answer finds the new value. A position outside the table changes and
// announces nothing.
template <typename F>
void GridModel::change(int row, int column, int role, F&& f) {
    if (CellData* cell = at(row, column)) {
        f(*cell);
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i, {role});
    }
}

QString GridModel::Cell(int row, int column) const {
    const CellData* cell = at(row, column);
    return cell ? cell->text : QString();
}

void GridModel::setCell(int row, int column, const QString& text) {
    // A text written again is no change a reader is told of.
    if (const CellData* cell = at(row, column); cell && cell->text == text) return;
    change(row, column, Qt::DisplayRole, [&](CellData& c) { c.text = text; });
}

Qt::Alignment GridModel::CellAlignment(int row, int column) const {
    const CellData* cell = at(row, column);
    return cell ? cell->alignment : Qt::Alignment();
}

void GridModel::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    // Unlike setCell(), the setters for alignment, style and tag announce a value even when it is
    // the same as before.
    change(row, column, Qt::TextAlignmentRole, [&](CellData& c) { c.alignment = alignment; });
}

Qt::Alignment GridModel::ColumnAlignment(int column) const {
    if (column < 0 || column >= columns_) return {};
    return columnAlignment_[size_t(column)];
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= columns_) return;
    columnAlignment_[size_t(column)] = alignment;
    // An empty table has no valid index to announce, but the alignment is stored and applies to
    // rows added later.
    if (!rows_.empty())
        emit dataChanged(index(0, column), index(LastIndex(), column), {Qt::TextAlignmentRole});
}

bool GridModel::CellBold(int row, int column) const {
    const CellData* cell = at(row, column);
    return cell && cell->bold;
}

void GridModel::setCellBold(int row, int column, bool bold) {
    change(row, column, BoldRole, [&](CellData& c) { c.bold = bold; });
}

bool GridModel::CellItalic(int row, int column) const {
    const CellData* cell = at(row, column);
    return cell && cell->italic;
}

void GridModel::setCellItalic(int row, int column, bool italic) {
    change(row, column, ItalicRole, [&](CellData& c) { c.italic = italic; });
}

QString GridModel::CellTag(int row, int column) const {
    const CellData* cell = at(row, column);
    return cell ? cell->tag : QString();
}

void GridModel::setCellTag(int row, int column, const QString& tag) {
    change(row, column, TagRole, [&](CellData& c) { c.tag = tag; });
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const CellData* cell = at(index.row(), index.column());
    if (!cell || index.parent().isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell->text;
        case Qt::TextAlignmentRole: {
            // The column's alignment steps in only when the cell has no flags at all. A cell set
            // to AlignTop in a right-aligned column therefore comes out top and left, since the
            // missing horizontal part is filled with AlignLeft and not from the column.
            Qt::Alignment a = cell->alignment ? cell->alignment : ColumnAlignment(index.column());
            if (!(a & Qt::AlignHorizontal_Mask)) a |= Qt::AlignLeft;
            if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
            return int(a);
        }
        case BoldRole:
            return cell->bold;
        case ItalicRole:
            return cell->italic;
        case TagRole:
            return cell->tag;
        default:
            return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the text can be written through this interface; the other attributes have their own
    // setters. Text equal to the present one still answers true, though setCell() then announces
    // nothing.
    if (role != Qt::EditRole || !at(index.row(), index.column())) return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!at(index.row(), index.column())) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Sections past the end of a short heading get an empty string instead of an invalid value.
    return section >= 0 && section < heading_.size() ? heading_[section] : QString();
}

bool GridModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row > ListCount()) return false;
    // Qt wants the last new row included: 3 rows at row 2 are announced as 2 to 4.
    beginInsertRows({}, row, row + count - 1);
    rows_.insert(rows_.begin() + row, size_t(count), Row(size_t(columns_)));
    endInsertRows();
    return true;
}

bool GridModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row + count > ListCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    // The announced range includes its last row, but erase() stops before its end: 2 rows at row 3
    // are announced as 3 to 4 and erased up to 5.
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}
