#pragma once

#include "controls/ModelTableAccessible.h"

#include <QHash>

class ExpandLB;
class QScrollBar;

// The grid list as assistive technology sees it: a table whose children are
// its column headings, while it shows them, then its cells, row by row, each
// carrying its text as its name (a key list's key cell, which shows a picture,
// the key's legend). The block is the selection and the cursor cell the
// focused cell.
class ExpandLBAccessible : public ModelTableAccessible {
  public:
    explicit ExpandLBAccessible(ExpandLB* list);
    ~ExpandLBAccessible() override;

    // Makes Qt's accessibility use this class for every grid list.
    static void install();
    // A scroll bar turned upside down, or back, reads its value as it shows
    // it from now on.
    static void readAsShown(QScrollBar* bar);
    // The heading of a column while the list shows its heading row.
    QAccessibleInterface* header(int column) const;

    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* cellOf(const QModelIndex& index) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  protected:
    int shownChildren() const override;

  private:
    ExpandLB* list() const;
    void forgetCells();
    // The children before the first cell: the headings shown.
    int headerCount() const;

    // The cells handed out so far, by their index among the cells, and the
    // headings by column; Qt's cache owns them.
    mutable QHash<int, QAccessible::Id> cells_;
    mutable QHash<int, QAccessible::Id> headers_;
};
