/*
 * Presents the tape as a two-column Qt table without copying it: reads go straight to the tape's
 * rows, and edits are handed to the tape. The constructor registers the model as a listener, and
 * the tape's calls before and after a change open and close the matching Qt bracket. An edit made
 * through the model comes back as signals by that same path.
 */
#include "printer/model/TapeItemModel.h"

TapeItemModel::TapeItemModel(TapeModel& tape, QObject* parent)
    : QAbstractTableModel(parent), tape_(&tape) {
    tape_->addListener(this);
}

TapeItemModel::~TapeItemModel() {
    if (tape_) tape_->removeListener(this);
}

int TapeItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !tape_ ? 0 : tape_->rowCount();
}

int TapeItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TapeItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !tape_ || index.row() >= tape_->rowCount()) return {};
    const TapeModel::Row& row = tape_->rows()[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return index.column() == Left ? row.left : row.right;
        case Qt::TextAlignmentRole: {
            const bool left = index.column() == Left || row.rightLeftAligned;
            return int((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

// ItemIsEditable is left out, so a view opens no editor of its own; setData still works when
// called directly.
Qt::ItemFlags TapeItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool TapeItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!tape_ || !index.isValid() || role != Qt::EditRole) return false;
    return tape_->setCell(index.row(), index.column(), value.toString());
}

// Opens no bracket itself: the tape calls back rowsAboutToRemove and rowsRemoved, and a second one
// would announce the removal twice.
bool TapeItemModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (!tape_ || parent.isValid()) return false;
    return tape_->removeRows(row, count);
}

void TapeItemModel::rowsAboutToDrop(int count) {
    // Qt takes an inclusive last row: a drop of 1000 rows is 0 to 999.
    beginRemoveRows({}, 0, count - 1);
}

void TapeItemModel::rowsDropped() {
    endRemoveRows();
}

void TapeItemModel::rowsAboutToAppend(int first, int last) {
    beginInsertRows({}, first, last);
}

void TapeItemModel::rowsAppended() {
    endInsertRows();
}

void TapeItemModel::rowsAboutToRemove(int first, int last) {
    beginRemoveRows({}, first, last);
}

void TapeItemModel::rowsRemoved() {
    endRemoveRows();
}

void TapeItemModel::cellChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    // Alignment is included because new right text may gain or lose its leading double quote.
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::AccessibleTextRole, Qt::TextAlignmentRole});
}

void TapeItemModel::aboutToReset() {
    beginResetModel();
}

void TapeItemModel::reset() {
    endResetModel();
}

void TapeItemModel::currentRowChanged(int row) {
    emit currentRowMoved(row);
}

void TapeItemModel::tapeDestroyed() {
    beginResetModel();
    // Cleared inside the reset, so views re-read an empty table and the destructor no longer calls
    // into the tape.
    tape_ = nullptr;
    endResetModel();
}
