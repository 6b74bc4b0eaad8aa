#pragma once

#include <QAbstractListModel>
#include <QString>

#include <algorithm>
#include <vector>

// One of the memory viewer's one-column lists (the stack, the flags, the
// registers): a row text and a bold mark per row.
//
// The viewer refreshes after every display update, so a refresh must cost
// little when little changed: each row remembers the source it was built
// from (a register cell, a flag state), and sync() builds anew only the rows
// whose source changed, telling the views about the rows whose text or mark
// really changed. The views are never reset.
class ViewerListModel : public QAbstractListModel {
  public:
    enum Role { BoldRole = Qt::UserRole + 1 };

    struct Row {
        QString text;
        bool bold = false;
    };

    explicit ViewerListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Brings the list to count rows. sourceOf(i) gives what row i shows;
    // make(i) builds the row. A row whose source is unchanged is kept unless
    // rebuildAll (the format of numbers changed).
    template <typename SourceOf, typename Make>
    void sync(int count, SourceOf&& sourceOf, Make&& make, bool rebuildAll);

    int count() const { return int(rows_.size()); }
    QString text(int row) const { return valid(row) ? rows_[size_t(row)].row.text : QString(); }
    bool bold(int row) const { return valid(row) && rows_[size_t(row)].row.bold; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Entry {
        QString source;
        Row row;
    };

    bool valid(int row) const { return row >= 0 && row < count(); }
    void changed(int first, int last);

    std::vector<Entry> rows_;
};

template <typename SourceOf, typename Make>
void ViewerListModel::sync(int count, SourceOf&& sourceOf, Make&& make, bool rebuildAll) {
    count = std::max(0, count);
    const int old = this->count();
    if (count < old) {
        beginRemoveRows({}, count, old - 1);
        rows_.resize(size_t(count));
        endRemoveRows();
    }
    // Changed rows are reported in runs.
    int first = -1;
    const int kept = std::min(old, count);
    for (int i = 0; i < kept; ++i) {
        Entry& e = rows_[size_t(i)];
        QString source = sourceOf(i);
        bool differs = false;
        if (rebuildAll || source != e.source) {
            Row row = make(i);
            differs = row.text != e.row.text || row.bold != e.row.bold;
            e.source = std::move(source);
            e.row = std::move(row);
        }
        if (differs && first < 0) first = i;
        if (!differs && first >= 0) {
            changed(first, i - 1);
            first = -1;
        }
    }
    if (first >= 0) changed(first, kept - 1);
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        rows_.reserve(size_t(count));
        for (int i = old; i < count; ++i)
            rows_.push_back({sourceOf(i), make(i)});
        endInsertRows();
    }
}
