#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPair>

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QWidget;

// The one way from a list's model to what a screen reader is told of its
// rows: every list, table and tree that shows a model (the code list, the
// key lists, the paper tape, the module lists, the memory viewer's lists and
// tree) follows its model through one of these, so that a change made
// anywhere reaches the reader, and only that change:
// - a cell whose text changed says its new name (dataChanged of the display
//   or accessible text; a model tells only the cells it changed), and the
//   roles given say what else a change tells (the program pointer as a
//   row's description); of many rows at once the first page is told;
// - a row added is told as new children at their places, a row about to go
//   as children gone while they still read their texts; of many rows at once
//   a page is told, what the list shows of them.
// The objects are made as they are told, whether or not a reader has walked
// the table before. Nothing is done while no reader listens
// (QAccessible::isActive()), so that a list costs what it did without one.
//
// A list whose rows come faster than a reader can hear them (the paper tape
// while a program prints a line at each of its steps) holds them: rows
// added while its holding() says so are not told one by one, but as many
// rows at once are, as a page, once the list releases them. Rows that come
// after the first one held join it until then, so that they are told in
// their order.
class TableEvents : public QObject {
  public:
    // A role of the model and the event a change of it tells a row's reader.
    using Told = QList<QPair<int, QAccessible::Event>>;

    // view: the widget whose accessible table holds the cells. pageRows: the
    // rows the list shows at once (32 when not given).
    TableEvents(QWidget* view, QAbstractItemModel* model, Told alsoTold = {},
                std::function<int()> pageRows = {});

    // Rows added at the top level while holding() is true are held.
    void setHolding(std::function<bool()> holding) { holding_ = std::move(holding); }
    // Tells the rows held, as a page; nothing when none are.
    void release();

  private:
    QAccessibleInterface* table() const;
    QAccessibleInterface* cellOf(QAccessibleInterface* table, const QModelIndex& index) const;
    // The cells of rows first..last under parent, row by row.
    template <typename F>
    void forCells(const QModelIndex& parent, int first, int last, F&& f);
    int page() const;

    void changed(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                 const QList<int>& roles);
    void inserted(const QModelIndex& parent, int first, int last);
    void removing(const QModelIndex& parent, int first, int last);
    // Tells a table of its own (not an item view's, which tells Qt's) that
    // its rows moved, for it to drop the cells it handed out.
    void reshaped(QAccessibleTableModelChangeEvent::ModelChangeType type, int first = -1,
                  int last = -1);
    // Tells rows first..last added: the last page of them.
    void tellAdded(const QModelIndex& parent, int first, int last);
    // The rows held follow rows removed before them; those removed among
    // them are held no more.
    void heldRowsRemoved(int first, int last);
    bool holds() const { return heldFirst_ >= 0; }

    QWidget* view_;
    QAbstractItemModel* model_;
    Told alsoTold_;
    std::function<int()> pageRows_;
    // An item view's own accessibility is told of its model's changes by Qt.
    bool itemView_;
    std::function<bool()> holding_;
    // The rows held, top-level rows heldFirst_..heldLast_; -1: none.
    int heldFirst_ = -1;
    int heldLast_ = -1;
};
