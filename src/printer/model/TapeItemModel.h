#pragma once

#include "printer/model/TapeModel.h"

#include <QAbstractTableModel>

// The paper tape as a Qt item model, for any view that lists it: two columns,
// the left and the right text of each row, the right one aligned as the row
// says. It reads the tape in place and forwards each change as the matching
// model signal (a printed row is one insertion, a row pushed off the full roll
// one removal at the top), so a view does the work of that row only.
//
// The tape outlives its views; a view's model lets go of it at the end.
class TapeItemModel : public QAbstractTableModel, private TapeModel::Listener {
    Q_OBJECT

  public:
    enum Column { Left = 0, Right = 1 };

    explicit TapeItemModel(TapeModel& tape, QObject* parent = nullptr);
    ~TapeItemModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The list's Edit commands write through these: a cell's text (Paste,
    // Clear) and the rows cut.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  signals:
    // The tape's cursor row moved (a new row, a loaded tape); -1: none.
    void currentRowMoved(int row);

  private:
    void rowsAboutToDrop(int count) override;
    void rowsDropped() override;
    void rowsAboutToAppend(int first, int last) override;
    void rowsAppended() override;
    void rowsAboutToRemove(int first, int last) override;
    void rowsRemoved() override;
    void cellChanged(int row, int column) override;
    void aboutToReset() override;
    void reset() override;
    void currentRowChanged(int row) override;
    void tapeDestroyed() override;

    TapeModel* tape_;
};
