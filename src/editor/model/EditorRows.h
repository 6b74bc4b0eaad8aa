#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The working rows of one of the editor's grid lists: the code list (line
// number, code, comment) or a key list (key, function, text). The session
// edits them and the list shows them as its model, writing what the user
// types through setData, so both always see the same rows. They reach the
// record only when the page is committed.
//
// Every row has the same number of cells; reads out of range give an empty
// text and writes out of range are ignored.
class EditorRows : public QAbstractTableModel {
  public:
    explicit EditorRows(int columns, QObject* parent = nullptr);

    int count() const { return int(rows_.size()); }
    bool hasRow(int row) const { return row >= 0 && row < count(); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    const QStringList& row(int r) const { return rows_[size_t(r)]; }

    // Replaces every row at once (the page fill).
    void setRows(std::vector<QStringList> rows);
    // Inserts a row of empty cells before `row` (at the end for the count).
    void insertEmptyRow(int row);
    void removeRow(int row);

    // The headings the list shows above the columns.
    void setHeading(const QStringList& heading);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  private:
    QStringList fitted(QStringList cells) const;

    int columns_;
    std::vector<QStringList> rows_;
    QStringList heading_;
};
