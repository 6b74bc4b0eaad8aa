#include "controls/TableEvents.h"

#include "controls/ModelTableAccessible.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <algorithm>

namespace {

constexpr int kDefaultPage = 32;

}  // namespace

TableEvents::TableEvents(QWidget* view, QAbstractItemModel* model, Told alsoTold,
                         std::function<int()> pageRows)
    : QObject(view),
      view_(view),
      model_(model),
      alsoTold_(std::move(alsoTold)),
      pageRows_(std::move(pageRows)),
      itemView_(qobject_cast<QAbstractItemView*>(view) != nullptr) {
    connect(model, &QAbstractItemModel::dataChanged, this, &TableEvents::changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TableEvents::inserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TableEvents::removing);
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid()) heldRowsRemoved(first, last);
                reshaped(QAccessibleTableModelChangeEvent::RowsRemoved, first, last);
            });
    // A reset tells the whole table afresh, the rows held among it.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        heldFirst_ = heldLast_ = -1;
        reshaped(QAccessibleTableModelChangeEvent::ModelReset);
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        heldFirst_ = heldLast_ = -1;
        reshaped(QAccessibleTableModelChangeEvent::ModelReset);
    });
    connect(model, &QAbstractItemModel::columnsInserted, this,
            [this] { reshaped(QAccessibleTableModelChangeEvent::ModelReset); });
    connect(model, &QAbstractItemModel::columnsRemoved, this,
            [this] { reshaped(QAccessibleTableModelChangeEvent::ModelReset); });
}

QAccessibleInterface* TableEvents::table() const {
    return QAccessible::queryAccessibleInterface(view_);
}

QAccessibleInterface* TableEvents::cellOf(QAccessibleInterface* table,
                                          const QModelIndex& index) const {
    if (auto* own = dynamic_cast<ModelTableAccessible*>(table)) return own->cellOf(index);
    // Qt's own tables place a top-level item's cell by its row and column.
    QAccessibleTableInterface* cells = table->tableInterface();
    if (!cells || index.parent().isValid() || index.row() >= cells->rowCount() ||
        index.column() >= cells->columnCount())
        return nullptr;
    return cells->cellAt(index.row(), index.column());
}

template <typename F>
void TableEvents::forCells(const QModelIndex& parent, int first, int last, F&& f) {
    QAccessibleInterface* t = table();
    if (!t) return;
    const int columns = model_->columnCount(parent);
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < columns; ++column)
            if (QAccessibleInterface* cell = cellOf(t, model_->index(row, column, parent)))
                f(t, cell);
}

int TableEvents::page() const {
    return std::max(1, pageRows_ ? pageRows_() : kDefaultPage);
}

void TableEvents::changed(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                          const QList<int>& roles) {
    if (!QAccessible::isActive() || !topLeft.isValid() || !bottomRight.isValid()) return;
    QList<QAccessible::Event> told;
    if (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
        roles.contains(Qt::AccessibleTextRole))
        told << QAccessible::NameChanged;
    for (const auto& [role, event] : std::as_const(alsoTold_))
        if (roles.contains(role)) told << event;
    if (told.isEmpty()) return;
    QAccessibleInterface* t = table();
    if (!t) return;
    const QModelIndex parent = topLeft.parent();
    int last = bottomRight.row();
    // Of many rows at once (the lines after a paste renumbered) the first
    // page is told; a table of its own drops the cells it handed out of the
    // rest, for readers to read them afresh.
    if (last - topLeft.row() + 1 > page()) {
        reshaped(QAccessibleTableModelChangeEvent::DataChanged, topLeft.row(), last);
        last = topLeft.row() + page() - 1;
    }
    for (int row = topLeft.row(); row <= last; ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            QAccessibleInterface* cell = cellOf(t, model_->index(row, column, parent));
            if (!cell) continue;
            for (QAccessible::Event type : std::as_const(told)) {
                QAccessibleEvent event(cell, type);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}

void TableEvents::inserted(const QModelIndex& parent, int first, int last) {
    if (!QAccessible::isActive()) {
        heldFirst_ = heldLast_ = -1;
        return;
    }
    if (!parent.isValid()) {
        // After the rows held: joined to them, told with them in order.
        if (holds() && first == heldLast_ + 1) {
            heldLast_ = last;
            return;
        }
        // Anywhere else, those held are told first.
        release();
        if (holding_ && holding_()) {
            heldFirst_ = first;
            heldLast_ = last;
            return;
        }
    }
    tellAdded(parent, first, last);
}

void TableEvents::release() {
    if (!holds()) return;
    const int first = heldFirst_;
    const int last = std::min(heldLast_, model_->rowCount() - 1);
    heldFirst_ = heldLast_ = -1;
    if (!QAccessible::isActive() || last < first) return;
    tellAdded({}, first, last);
}

void TableEvents::tellAdded(const QModelIndex& parent, int first, int last) {
    reshaped(QAccessibleTableModelChangeEvent::RowsInserted, first, last);
    // Of many rows at once (a tape file appended) the last page is told.
    forCells(parent, std::max(first, last - page() + 1), last,
             [](QAccessibleInterface* t, QAccessibleInterface* cell) {
                 if (auto* own = dynamic_cast<ModelTableAccessible*>(t)) {
                     own->tellCreated(cell);
                 } else {
                     QAccessibleEvent added(cell, QAccessible::ObjectCreated);
                     QAccessible::updateAccessibility(&added);
                 }
             });
}

void TableEvents::heldRowsRemoved(int first, int last) {
    if (!holds() || first > heldLast_) return;
    // Of the rows removed, those before the held ones and those among them.
    const int before = std::max(0, std::min(last, heldFirst_ - 1) - first + 1);
    const int upTo = std::min(last, heldLast_) - first + 1;
    heldFirst_ -= before;
    heldLast_ -= upTo;
    if (heldLast_ < heldFirst_) heldFirst_ = heldLast_ = -1;
}

void TableEvents::removing(const QModelIndex& parent, int first, int last) {
    if (!QAccessible::isActive()) return;
    // Told while the rows are still there to say what they were; of many
    // rows at once the first page. A row held was never told: nor is its
    // going.
    const auto held = [&](int row) {
        return !parent.isValid() && row >= heldFirst_ && row <= heldLast_;
    };
    for (int row = first; row <= std::min(last, first + page() - 1); ++row) {
        if (held(row)) continue;
        forCells(parent, row, row, [](QAccessibleInterface*, QAccessibleInterface* cell) {
            QAccessibleEvent gone(cell, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        });
    }
}

void TableEvents::reshaped(QAccessibleTableModelChangeEvent::ModelChangeType type, int first,
                           int last) {
    if (itemView_ || !QAccessible::isActive()) return;
    QAccessibleTableModelChangeEvent event(view_, type);
    if (first >= 0) {
        event.setFirstRow(first);
        event.setLastRow(last);
    }
    QAccessible::updateAccessibility(&event);
}
