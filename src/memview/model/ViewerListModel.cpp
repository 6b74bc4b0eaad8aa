#include "memview/model/ViewerListModel.h"

int ViewerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ViewerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0 || !valid(index.row())) return {};
    const Row& row = rows_[size_t(index.row())].row;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.text;
        case BoldRole:
            return row.bold;
        default:
            return {};
    }
}

Qt::ItemFlags ViewerListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void ViewerListModel::changed(int first, int last) {
    emit dataChanged(index(first), index(last), {Qt::DisplayRole, BoldRole});
}
