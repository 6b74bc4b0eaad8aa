/*
 * Answers the views' questions about rows and heading from the entries that sync() maintains. Text
 * and bold both pass through made(), which formats a row on the first request and keeps the result
 * until sync() clears or replaces it. changed() is the way sync() reports a run of altered rows.
 */
#include "memview/model/ViewerListModel.h"

int ViewerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ViewerListModel::data(const QModelIndex& index, int role) const {
    // Must come before made(), which indexes rows_ without checking.
    if (!index.isValid() || index.column() != 0 || !valid(index.row())) return {};
    const Row& row = made(index.row());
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

QVariant ViewerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return heading_;
    return {};
}

bool ViewerListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
    // EditRole is the default role of a plain setHeaderData() call; both accepted roles write the
    // one heading.
    if (section != 0 || orientation != Qt::Horizontal ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    heading_ = value.toString();
    emit headerDataChanged(orientation, 0, 0);
    return true;
}

const ViewerListModel::Row& ViewerListModel::made(int row) const {
    const Entry& e = rows_[size_t(row)];
    // Possible in a const method because Entry::row is mutable. The source stays stored, so a
    // cleared row can be formatted again.
    if (!e.row) e.row = make_(row, e.source);
    return *e.row;
}

void ViewerListModel::changed(int first, int last) {
    // Views repaint a one-row change alone but a longer run whole: a few
    // rows are told one by one.
    constexpr int kOneByOne = 8;
    const QList<int> roles{Qt::DisplayRole, BoldRole};
    // The bound compares a difference: rows 0 to 7 give 7 and eight single signals, rows 0 to 8
    // give 8 and one signal for the run.
    if (last - first < kOneByOne) {
        for (int r = first; r <= last; ++r)
            emit dataChanged(index(r), index(r), roles);
    } else {
        emit dataChanged(index(first), index(last), roles);
    }
}
