#pragma once

#include <QAbstractListModel>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// One of the memory viewer's one-column lists (the stack, the flags, the
// registers): a row text and a bold mark per row, and the list's heading
// (horizontal header data of section 0), which views and assistive
// technology read.
//
// The viewer refreshes after every display update, so a refresh must cost
// little whatever the list's length: each row keeps the source it shows (a
// register cell, a flag state), sync() compares the sources and tells the
// views of the rows whose source changed, and a row's text is made only when
// a view asks for it, so that only the rows in sight are ever formatted. The
// views are never reset.
class ViewerListModel : public QAbstractListModel {
  public:
    enum Role { BoldRole = Qt::UserRole + 1 };

    struct Row {
        QString text;
        bool bold = false;
    };
    // Makes row i from its source.
    using Make = std::function<Row(int i, const QString& source)>;

    explicit ViewerListModel(Make make, QObject* parent = nullptr)
        : QAbstractListModel(parent), make_(std::move(make)) {}

    // Brings the list to count rows; sourceOf(i) gives what row i shows (a
    // const reference). With remakeAll every row is made anew (the format of
    // numbers changed): with rowByRow every row made so far is made now and
    // the views are told of those whose text changed, as a reader hears each
    // row told; without it the rows are made again as a view asks for them
    // (only the rows in sight), and the views are told of all of them.
    template <typename SourceOf>
    void sync(int count, SourceOf&& sourceOf, bool remakeAll, bool rowByRow = true);

    int count() const { return int(rows_.size()); }
    QString text(int row) const { return valid(row) ? made(row).text : QString(); }
    bool bold(int row) const { return valid(row) && made(row).bold; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

  private:
    struct Entry {
        QString source;
        mutable std::optional<Row> row;
    };

    bool valid(int row) const { return row >= 0 && row < count(); }
    const Row& made(int row) const;
    void changed(int first, int last);

    Make make_;
    std::vector<Entry> rows_;
    QString heading_;
};

template <typename SourceOf>
void ViewerListModel::sync(int count, SourceOf&& sourceOf, bool remakeAll, bool rowByRow) {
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
        const QString& source = sourceOf(i);
        // Cells copied whole share their text: the pointers tell most.
        const bool same = source.size() == e.source.size() &&
                          (source.constData() == e.source.constData() || source == e.source);
        bool differs = !same;
        if (!same) {
            e.source = source;
            e.row.reset();
        } else if (remakeAll && e.row && !rowByRow) {
            e.row.reset();
            differs = true;
        } else if (remakeAll && e.row) {
            // A new format changes some rows only (a zero reads the same
            // with or without digit groups): only those are told. A row no
            // view has asked for is made when one does.
            Row remade = make_(i, e.source);
            differs = remade.text != e.row->text || remade.bold != e.row->bold;
            if (differs) e.row = std::move(remade);
        }
        if (differs) {
            if (first < 0) first = i;
        } else if (first >= 0) {
            changed(first, i - 1);
            first = -1;
        }
    }
    if (first >= 0) changed(first, kept - 1);
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        rows_.resize(size_t(count));
        for (int i = old; i < count; ++i)
            rows_[size_t(i)].source = sourceOf(i);
        endInsertRows();
    }
}
