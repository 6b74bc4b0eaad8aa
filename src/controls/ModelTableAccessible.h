#pragma once

#include <QAccessibleWidget>

class QModelIndex;

// A list, table or tree whose rows are a model's items, as assistive
// technology sees it: the grid list (ExpandLBAccessible) and the memory
// viewer's lists and tree (ViewerRowsAccessible). Each hands out one object
// per cell, read live from the model; TableEvents tells readers of the cells
// the model changes, through the two calls below.
class ModelTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    // The object of a model item's cell, made on demand; null while the table
    // shows no such cell (a line of a closed folder, a column past the last).
    virtual QAccessibleInterface* cellOf(const QModelIndex& index) const = 0;

    // Tells readers that cell is a new child of the table. Qt's AT-SPI bridge
    // tells a new child at the place of its parent's child count as the event
    // goes out, the count after every row added: while the cell is told, the
    // table counts the children before it, so that each is told at its own
    // place.
    void tellCreated(QAccessibleInterface* cell);

    int childCount() const final { return telling_ >= 0 ? telling_ : shownChildren(); }
    void* interface_cast(QAccessible::InterfaceType type) override;

  protected:
    // The children the table has: its headings shown and its cells.
    virtual int shownChildren() const = 0;

  private:
    int telling_ = -1;
};
