#pragma once

#include "controls/ModelTableAccessible.h"

#include <QHash>
#include <QPersistentModelIndex>

#include <functional>

class QAbstractItemView;

// The memory viewer's lists (stack, registers, flags) and its program tree
// as assistive technology sees them: a list or tree of the rows the view
// shows, top to bottom (a tree's open folders followed by their lines), each
// row an item named by its text whose press action is a click on the row:
// Recall, Store, Swap or Clear as the mode says, a flag toggled, the program
// pointer moved. The tree's program cut to be moved reads as selected. Qt's own objects for these
// views offer only a toggle of the row's selection, which the viewer's rows do not have, so a
// screen reader's action did nothing that a click does.
//
// The rows are items of the view's model, read live; a row's object stays
// with its item as rows come and go above it. The view announces the focus
// on a row by its place in this list (rowOf); what its model changes is told
// through the view's TableEvents.
class ViewerRowsAccessible : public ModelTableAccessible {
  public:
    // press: the view's click on a row.
    using Press = std::function<void(const QModelIndex&)>;
    ViewerRowsAccessible(QAbstractItemView* view, Press press);
    ~ViewerRowsAccessible() override;

    // Makes Qt's accessibility use this class for the viewer's lists and tree.
    static void install();

    // The place of an item among the rows the view shows, -1 when it shows
    // none (a line of a closed folder).
    static int rowOf(const QAbstractItemView& view, const QModelIndex& index);
    // The item shown at a place, invalid past the last row.
    static QModelIndex itemAt(const QAbstractItemView& view, int row);
    static int shownRows(const QAbstractItemView& view);

    // A press of the row of index: refused while a modal window stands over
    // the viewer, as the mouse's click is. As a click does, it brings the
    // viewer to the front with the keyboard in the view.
    void press(const QModelIndex& index) const;

    // Gives control the keyboard as a click on it does: its window becomes
    // the active one (the one that takes the typed keys), then the focus is
    // the control's.
    static void takeKeyboard(QWidget& control);
    // Tells a reader which row has the keyboard once the view has it: the
    // view's current row, after the view's own focus is told.
    static void tellFocusedRow(QAbstractItemView& view);

    QAccessible::Role role() const override;
    QAccessibleInterface* child(int index) const override { return cellAt(index, 0); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* cellOf(const QModelIndex& index) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    // The program tree's program cut to be moved is its one selected row;
    // the lists have none.
    static bool selected(const QModelIndex& index);
    int selectedCellCount() const override { return int(selectedRows().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  protected:
    int shownChildren() const override { return rowCount(); }

  private:
    QAbstractItemView* view() const;
    QAccessibleInterface* rowObject(const QModelIndex& index) const;
    void forgetRows();

    Press press_;
    // The rows' objects handed out so far, by item; Qt's cache owns them.
    mutable QHash<QPersistentModelIndex, QAccessible::Id> rows_;
};
