#pragma once

#include <QAccessible>
#include <QHash>
#include <QWidget>

// Walks a window as a screen reader does, every cell of its tables, lists and
// trees too, reading each interface met; the ids and roles of those met are
// kept, to ask Qt's accessibility cache later which are still there.
class AccessibleWalk {
  public:
    void read(QWidget* window) { read(QAccessible::queryAccessibleInterface(window), 0); }

    // The interfaces met of role, as they were read.
    int met(QAccessible::Role role) const {
        int count = 0;
        for (QAccessible::Role r : std::as_const(met_))
            if (r == role) ++count;
        return count;
    }
    // How many of the interfaces met the cache still holds.
    int left() const {
        int count = 0;
        for (auto it = met_.cbegin(); it != met_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.key())) ++count;
        return count;
    }
    qsizetype size() const { return met_.size(); }

  private:
    void read(QAccessibleInterface* node, int depth) {
        if (!node || !node->isValid() || depth > 32) return;
        met_.insert(QAccessible::uniqueId(node), node->role());
        node->text(QAccessible::Name);
        node->state();
        if (QAccessibleTableInterface* table = node->tableInterface())
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    read(table->cellAt(row, column), depth + 1);
        for (int i = 0; i < node->childCount(); ++i)
            read(node->child(i), depth + 1);
    }

    QHash<QAccessible::Id, QAccessible::Role> met_;
};
