#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

// The working rows of one of the editor's grid lists: the code list (line
// number, code, comment) or a key list (key, function, text). The session
// edits them and the list shows them as its model, writing what the user
// types through setData, so both always see the same rows. They reach the
// record only when the page is committed.
//
// Every row has the same number of cells; reads out of range give an empty
// text and writes out of range are ignored.
//
// A cell may be shown otherwise than it is kept (a number line with the
// calculator's marks of the moment): the list reads the shown text as its
// display, the kept one as its edit role, which is what a cancelled edit
// puts back. cell() is the kept text.
class EditorRows : public QAbstractTableModel {
  public:
    // The text shown for a cell's kept text.
    using Shown = std::function<QString(int column, const QString& kept)>;

    explicit EditorRows(int columns, QObject* parent = nullptr);

    // None: every cell is shown as it is kept.
    void setShown(Shown shown) { shown_ = std::move(shown); }
    // A row's cells as the list shows them.
    QStringList shownRow(int r) const;

    int count() const { return int(rows_.size()); }
    bool hasRow(int row) const { return row >= 0 && row < count(); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    const QStringList& row(int r) const { return rows_[size_t(r)]; }

    // Replaces every row at once (the page fill).
    void setRows(std::vector<QStringList> rows);
    // Inserts a row of empty cells before `row` (at the end for the count).
    void insertEmptyRow(int row);
    // Inserts rows before `row` (at the end for the count), all at once: a
    // list hears of them once, however many they are.
    void insertRows(int row, std::vector<QStringList> rows);
    // A column's texts from row 0 on, one change told for them all.
    void setColumn(int column, const QStringList& texts);
    void removeRow(int row);

    // A text the owner keeps beside a row, moving with the row and gone
    // with it; empty for a row put in. The list never shows it, and a change
    // of the row's cells leaves it as it is: the owner tells when it holds.
    void setNote(int row, const QString& note);
    QString note(int row) const;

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
    std::vector<QString> notes_;  // one per row
    Shown shown_;
    QStringList heading_;
};
