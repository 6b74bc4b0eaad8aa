#pragma once

#include <QAccessibleWidget>
#include <QHash>

class ExpandLB;

// The grid list as assistive technology sees it: a table whose children are
// its cells, row by row, each carrying its text as its name. The block is the
// selection and the cursor cell the focused cell.
class ExpandLBAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ExpandLBAccessible(ExpandLB* list);
    ~ExpandLBAccessible() override;

    // Makes Qt's accessibility use this class for every grid list.
    static void install();

    QAccessible::Role role() const override { return QAccessible::Table; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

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

  private:
    ExpandLB* list() const;
    void forgetCells();

    // The cells handed out so far, by child index; Qt's cache owns them.
    mutable QHash<int, QAccessible::Id> cells_;
};
