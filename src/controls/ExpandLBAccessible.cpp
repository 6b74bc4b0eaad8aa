#include "controls/ExpandLBAccessible.h"

#include "controls/CommandGate.h"
#include "controls/ExpandLB.h"
#include "controls/ItemViewParts.h"
#include "face/model/KeyReading.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>

namespace {

// Column 0 of a key list shows each row's calculator key as a picture of its
// legend: the cell is named by that legend.
QString keyCellName(const ExpandLB& list, int row, int column) {
    if (column != 0) return {};
    switch (list.bType()) {
        case KeyLabels::Normal:
            return KeyReading::legend(row);
        case KeyLabels::Shifted:
            return KeyReading::shiftedLegend(row);
        case KeyLabels::None:
            break;
    }
    return {};
}

// A part of a grid list without a widget or children of its own (a heading,
// a cell), whose parent is the list's table.
class ListPart : public QAccessibleInterface {
  public:
    explicit ListPart(ExpandLB* list) : list_(list) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QPointer<ExpandLB> list_;
};

// The heading of one column while the list shows its heading row, read live.
class HeaderAccessible : public ListPart {
  public:
    HeaderAccessible(ExpandLB* list, int column) : ListPart(list), column_(column) {}

    bool isValid() const override {
        return list_ && list_->headingVisible() && column_ < list_->ColumnCount();
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return list_->model()->headerData(column_, Qt::Horizontal).toString();
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QHeaderView* h = list_->header();
        const QRect r(h->sectionViewportPosition(column_), 0, h->sectionSize(column_), h->height());
        return QRect(h->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        // A column given no width (the code list's comments) is not shown.
        s.invisible = list_->header()->sectionSize(column_) <= 0;
        return s;
    }

  private:
    int column_;
};

// One cell of a grid list, read live from the list by its row and column.
// Its press action is a click on the cell.
class CellAccessible : public ListPart,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
  public:
    CellAccessible(ExpandLB* list, int row, int column)
        : ListPart(list), row_(row), column_(column) {}

    bool isValid() const override {
        return list_ && row_ < list_->ListCount() && column_ < list_->ColumnCount();
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) {
            const QString key = keyCellName(*list_, row_, column_);
            return key.isEmpty() ? list_->Cell(row_, column_) : key;
        }
        if (t == QAccessible::Value) return list_->Cell(row_, column_);
        return {};
    }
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
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        auto* table = dynamic_cast<ExpandLBAccessible*>(parent());
        QAccessibleInterface* header = table ? table->header(column_) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    int row_;
    int column_;
};

// A list's scroll bar counted from its end (ExpandLB::setScrolledFromEnd)
// reads its value as it shows it: at the last rows, its maximum.
class FromEndScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit FromEndScrollBarAccessible(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? QString::number(shown()) : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return shown(); }
    void setCurrentValue(const QVariant& value) override {
        bar()->setValue(turned(bar(), value.toInt()));
    }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

    // A value of the bar as it shows it, or the other way round.
    static int turned(const QScrollBar* bar, int value) {
        return bar->invertedAppearance() ? bar->maximum() - value + bar->minimum() : value;
    }

  private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
    int shown() const { return turned(bar(), bar()->value()); }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ExpandLB") && object && object->isWidgetType())
        return new ExpandLBAccessible(static_cast<ExpandLB*>(object));
    // Only a list's own scroll bar is ever drawn upside down.
    if (className == QLatin1String("QScrollBar"))
        if (auto* bar = qobject_cast<QScrollBar*>(object); bar && bar->invertedAppearance())
            return new FromEndScrollBarAccessible(bar);
    return nullptr;
}

}  // namespace

ExpandLBAccessible::ExpandLBAccessible(ExpandLB* list)
    : ModelTableAccessible(list, QAccessible::Table) {}

ExpandLBAccessible::~ExpandLBAccessible() {
    forgetCells();
}

void ExpandLBAccessible::readAsShown(QScrollBar* bar) {
    if (!QAccessible::isActive()) return;
    // One made before the bar was turned would read it unturned: the next
    // one asked for is made as it now is.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(bar);
    if (made &&
        (bar->invertedAppearance() != bool(dynamic_cast<FromEndScrollBarAccessible*>(made))))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void ExpandLBAccessible::install() {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
    ItemViewParts::install();
}

ExpandLB* ExpandLBAccessible::list() const {
    return static_cast<ExpandLB*>(widget());
}

void ExpandLBAccessible::forgetCells() {
    for (QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
    for (QAccessible::Id id : std::as_const(headers_))
        QAccessible::deleteAccessibleInterface(id);
    headers_.clear();
}

int ExpandLBAccessible::rowCount() const {
    return list()->ListCount();
}

int ExpandLBAccessible::columnCount() const {
    return list()->ColumnCount();
}

int ExpandLBAccessible::headerCount() const {
    return list()->headingVisible() ? columnCount() : 0;
}

int ExpandLBAccessible::shownChildren() const {
    return headerCount() + rowCount() * columnCount();
}

// The column headings come first while the list shows them, then the cells
// row by row.
QAccessibleInterface* ExpandLBAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= headerCount() + rowCount() * columns) return nullptr;
    if (index < headerCount()) return header(index);
    const int at = index - headerCount();
    if (const auto it = cells_.constFind(at); it != cells_.cend())
        return QAccessible::accessibleInterface(*it);
    auto* cell = new CellAccessible(list(), at / columns, at % columns);
    cells_.insert(at, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* ExpandLBAccessible::header(int column) const {
    if (column < 0 || column >= headerCount()) return nullptr;
    if (const auto it = headers_.constFind(column); it != headers_.cend())
        return QAccessible::accessibleInterface(*it);
    auto* header = new HeaderAccessible(list(), column);
    headers_.insert(column, QAccessible::registerAccessibleInterface(header));
    return header;
}

QAccessibleInterface* ExpandLBAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return child(headerCount() + row * columnCount() + column);
}

int ExpandLBAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    if (child->role() == QAccessible::ColumnHeader) {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        const int column = headers_.key(id, -1);
        return column >= 0 && column < headerCount() ? column : -1;
    }
    if (child->role() != QAccessible::Cell) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || cell->table() != this) return -1;
    return headerCount() + cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* ExpandLBAccessible::childAt(int x, int y) const {
    const ExpandLB* l = list();
    if (headerCount() > 0) {
        const QHeaderView* h = l->header();
        const QPoint p = h->mapFromGlobal(QPoint(x, y));
        if (h->rect().contains(p)) return header(h->logicalIndexAt(p.x()));
    }
    const QPoint p = l->viewport()->mapFromGlobal(QPoint(x, y));
    if (!l->viewport()->rect().contains(p)) return nullptr;
    const int row = l->scrollPosition() + p.y() / l->rowHeight();
    for (int c = 0; c < columnCount(); ++c)
        if (l->cellRect(row, c).contains(p)) return cellAt(row, c);
    return nullptr;
}

QAccessibleInterface* ExpandLBAccessible::cellOf(const QModelIndex& index) const {
    if (!index.isValid() || index.parent().isValid() || index.model() != list()->model())
        return nullptr;
    return cellAt(index.row(), index.column());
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

void ExpandLBAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // Cells read their row and column live; the ones handed out are dropped
    // so that readers ask afresh after rows come and go. Rows added or
    // removed move only the cells from the first of them down: those above
    // stay, and with them the cells a reader was just told of (a line
    // printed a moment before). So do many rows changed at once, of which
    // readers are told a page (TableEvents).
    const auto type = event->modelChangeType();
    if ((type != QAccessibleTableModelChangeEvent::RowsInserted &&
         type != QAccessibleTableModelChangeEvent::RowsRemoved &&
         type != QAccessibleTableModelChangeEvent::DataChanged) ||
        event->firstRow() < 0 || columnCount() == 0) {
        forgetCells();
        return;
    }
    const int firstMoved = event->firstRow() * columnCount();
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it.key() < firstMoved) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(*it);
        it = cells_.erase(it);
    }
}
