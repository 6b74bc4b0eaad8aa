#include "controls/ExpandLBAccessible.h"

#include "controls/CommandGate.h"
#include "controls/ExpandLB.h"

#include <QAccessible>
#include <QPointer>

namespace {

// One cell of a grid list, read live from the list by its row and column.
// Its press action is a click on the cell.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
  public:
    CellAccessible(ExpandLB* list, int row, int column) : list_(list), row_(row), column_(column) {}

    bool isValid() const override {
        return list_ && row_ < list_->ListCount() && column_ < list_->ColumnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name || t == QAccessible::Value) return list_->Cell(row_, column_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = list_->cellRect(row_, column_);
        return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        const GridCursor& c = list_->cursor();
        s.focused = list_->hasFocus() && c.rowSel == row_ && c.colSel == column_;
        s.readOnly = list_->ReadOnly();
        const int top = list_->scrollPosition();
        s.invisible = row_ < top || row_ >= top + list_->visibleRows();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && list_->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // A click gives the list the keyboard, then moves its cursor. Refused
    // while a modal window stands over the list, as the mouse's click is.
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid() || !list_->isEnabled() ||
            !CommandGate::open(*list_))
            return;
        list_->setFocus(Qt::OtherFocusReason);
        list_->clickCell(row_, column_);
    }

    bool isSelected() const override { return list_ && list_->cursor().blockHasRow(row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QPointer<ExpandLB> list_;
    int row_;
    int column_;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ExpandLB") && object && object->isWidgetType())
        return new ExpandLBAccessible(static_cast<ExpandLB*>(object));
    return nullptr;
}

}  // namespace

ExpandLBAccessible::ExpandLBAccessible(ExpandLB* list)
    : QAccessibleWidget(list, QAccessible::Table) {}

ExpandLBAccessible::~ExpandLBAccessible() {
    forgetCells();
}

void ExpandLBAccessible::install() {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

ExpandLB* ExpandLBAccessible::list() const {
    return static_cast<ExpandLB*>(widget());
}

void ExpandLBAccessible::forgetCells() {
    for (QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

int ExpandLBAccessible::rowCount() const {
    return list()->ListCount();
}

int ExpandLBAccessible::columnCount() const {
    return list()->ColumnCount();
}

int ExpandLBAccessible::childCount() const {
    return rowCount() * columnCount();
}

QAccessibleInterface* ExpandLBAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    if (const auto it = cells_.constFind(index); it != cells_.cend())
        return QAccessible::accessibleInterface(*it);
    auto* cell = new CellAccessible(list(), index / columns, index % columns);
    cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* ExpandLBAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return child(row * columnCount() + column);
}

int ExpandLBAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::Cell) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || cell->table() != this) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* ExpandLBAccessible::childAt(int x, int y) const {
    const ExpandLB* l = list();
    const QPoint p = l->viewport()->mapFromGlobal(QPoint(x, y));
    if (!l->viewport()->rect().contains(p)) return nullptr;
    const int row = l->scrollPosition() + p.y() / l->rowHeight();
    for (int c = 0; c < columnCount(); ++c)
        if (l->cellRect(row, c).contains(p)) return cellAt(row, c);
    return nullptr;
}

void* ExpandLBAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ExpandLBAccessible::columnDescription(int column) const {
    return list()->model()->headerData(column, Qt::Horizontal).toString();
}

QList<int> ExpandLBAccessible::selectedRows() const {
    const GridCursor& c = list()->cursor();
    QList<int> rows;
    for (int r = std::max(0, std::min(c.rowStart, c.rowEnd));
         r <= std::max(c.rowStart, c.rowEnd) && r < rowCount(); ++r)
        rows << r;
    return rows;
}

int ExpandLBAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

bool ExpandLBAccessible::isRowSelected(int row) const {
    return row >= 0 && row < rowCount() && list()->cursor().blockHasRow(row);
}

int ExpandLBAccessible::selectedCellCount() const {
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> ExpandLBAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int r : selectedRows())
        for (int c = 0; c < columnCount(); ++c)
            cells << cellAt(r, c);
    return cells;
}

void ExpandLBAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Cells read their row and column live; the ones handed out are dropped
    // so that readers ask afresh after rows come and go.
    forgetCells();
}
