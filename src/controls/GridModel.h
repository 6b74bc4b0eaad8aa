#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The rows of a grid list: cells holding a text, an alignment, bold and
// italic marks and a tag. The rows sit in one vector, so appending a row costs
// the same however long the list has grown (the paper tape appends one per
// printed line). Views read a cell's marks through the roles below.
//
// Cells out of range read as empty and ignore writes, as the list's readers
// check against the row count themselves.
class GridModel : public QAbstractTableModel {
  public:
    enum Role { BoldRole = Qt::UserRole + 1, ItalicRole, TagRole };

    explicit GridModel(int columns = 1, QObject* parent = nullptr);

    int ListCount() const { return int(rows_.size()); }
    // The index of the last row, -1 when there is none.
    int LastIndex() const { return ListCount() - 1; }
    int ColumnCount() const { return columns_; }
    void setColumnCount(int columns);
    // The column headings; an empty list means none.
    void setHeading(const QStringList& heading);
    const QStringList& heading() const { return heading_; }

    // Adds a row at the end with its first cells; returns its index.
    int AddRow(const QStringList& cells);
    // Inserts a row before `row` (at the end when row is the row count).
    void InsertRow(int row, const QStringList& cells = {});
    void RemoveRow(int row);
    void DeleteAllRows();
    // Replaces every row at once.
    void setRows(const std::vector<QStringList>& rows);

    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // A cell's own alignment; empty: the column's.
    Qt::Alignment CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, Qt::Alignment alignment);
    Qt::Alignment ColumnAlignment(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool bold);
    bool CellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool italic);
    QString CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QString& tag);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  private:
    struct CellData {
        QString text;
        QString tag;
        Qt::Alignment alignment;
        bool bold = false;
        bool italic = false;
    };
    using Row = std::vector<CellData>;

    Row makeRow(const QStringList& cells) const;
    const CellData* at(int row, int column) const;
    CellData* at(int row, int column);
    // Changes one cell and tells the views which of its roles changed.
    template <typename F>
    void change(int row, int column, int role, F&& f);

    int columns_;
    std::vector<Row> rows_;
    QStringList heading_;
    std::vector<Qt::Alignment> columnAlignment_;
};
