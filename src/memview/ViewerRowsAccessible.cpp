/*
 * Gives assistive technology an object for a row of a viewer list or the program tree, and turns
 * that object's press into the view's own click. The factory builds the view's object with a click
 * callback, and that object creates row objects on demand and remembers their ids by item. Row
 * objects store no row number: it is worked out from the item at each call, so inserting rows or
 * opening folders needs no update here. Going from item to place and from place to item are two
 * separate walks over the open folders, and they must count alike.
 */
#include "memview/ViewerRowsAccessible.h"

#include "controls/CommandGate.h"
#include "controls/ItemViewParts.h"
#include "memview/ViewerList.h"
#include "memview/lbProgramMemory.h"
#include "memview/model/ProgramTreeModel.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QTreeView>

namespace {

// The rows a tree shows under an item: the items of its open folders.
int shownUnder(const QTreeView& tree, const QModelIndex& item) {
    const QAbstractItemModel* model = tree.model();
    // A closed folder counts as 0 even if folders inside it are still marked expanded, since the
    // walk stops here.
    if (!model->hasChildren(item) || !tree.isExpanded(item)) return 0;
    // Starts with the direct children, then adds what is open beneath them: an open folder of
    // three plain lines gives 3 + 0 + 0 + 0 = 3.
    int rows = model->rowCount(item);
    for (int r = 0; r < model->rowCount(item); ++r)
        rows += shownUnder(tree, model->index(r, 0, item));
    return rows;
}

// The item shown `row` rows below the first shown under parent; row is
// counted down past the rows passed.
QModelIndex shownItem(const QTreeView& tree, const QModelIndex& parent, int& row) {
    const QAbstractItemModel* model = tree.model();
    for (int r = 0, n = model->rowCount(parent); r < n; ++r) {
        const QModelIndex item = model->index(r, 0, parent);
        // Say A is open with three lines and B follows. For row 4, passing A leaves 3, its three
        // lines leave 0, and B is returned. For row 2, passing A leaves 1, which is less than 3,
        // so the walk enters A and returns its second line.
        if (row == 0) return item;
        --row;
        const int under = shownUnder(tree, item);
        if (row < under) return shownItem(tree, item, row);
        row -= under;
    }
    return {};
}

// One row of a viewer list or tree, read live from its item.
class RowAccessible : public QAccessibleInterface,
                      public QAccessibleTableCellInterface,
                      public QAccessibleActionInterface {
  public:
    RowAccessible(QAbstractItemView* view, const QModelIndex& index) : view_(view), index_(index) {}

    // Three things can end a row: the view is destroyed, the item leaves the model, or the item is
    // not shown because its folder is closed. The last can reverse, so the same object becomes
    // valid again when the folder is reopened.
    bool isValid() const override { return view_ && index_.isValid() && row() >= 0; }
    // A row has no QObject behind it, so Qt cannot find its interface through one; rowObject
    // registers it by hand instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        // The program tree draws the pointer's row in its own colour; a
        // screen reader is told in words.
        if (t == QAccessible::Description)
            return tree() && ProgramTreeModel::Mark(
                                 index_.data(ProgramTreeModel::MarkRole).toInt()) ==
                                 ProgramTreeModel::Mark::Marked
                       ? QStringLiteral("Program pointer")
                       : QString();
        if (t != QAccessible::Name && t != QAccessible::Value) return {};
        return index_.data().toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(index_);
        // visualRect is in viewport coordinates, so the mapping starts from the viewport and not
        // from the view, whose origin can differ by a frame or heading.
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return tree() ? QAccessible::TreeItem : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.focusable = true;
        s.focused = view_->hasFocus() && view_->currentIndex() == index_;
        // A tree's program is selected while it is cut to be moved.
        s.selectable = tree() != nullptr;
        s.selected = isSelected();
        // A row scrolled out of sight is marked invisible but stays valid and keeps its place in
        // the count.
        s.invisible = !view_->viewport()->rect().intersects(view_->visualRect(index_));
        if (const QTreeView* t = tree(); t && index_.model()->hasChildren(index_)) {
            s.expandable = true;
            s.expanded = t->isExpanded(index_);
            s.collapsed = !s.expanded;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The casts matter because the result travels as void*: each interface is a separate base
        // at its own address, and a plain this would point at the wrong one.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && ViewerRowsAccessible::selected(index_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override {
        // A disabled view offers no action; press checks the same condition again for callers that
        // ask by name regardless.
        return isValid() && view_->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid()) return;
        // The click callback lives in the view's object, so the press goes up through parent(),
        // which can be null.
        if (auto* rows = dynamic_cast<ViewerRowsAccessible*>(parent())) rows->press(index_);
    }

  private:
    int row() const { return view_ ? ViewerRowsAccessible::rowOf(*view_, index_) : -1; }
    const QTreeView* tree() const { return qobject_cast<const QTreeView*>(view_.data()); }

    QPointer<QAbstractItemView> view_;
    // Persistent, so that it follows the item when rows are added or removed above it and turns
    // invalid when the item is removed.
    QPersistentModelIndex index_;
};

// Returning null for other class names lets Qt go on to its other factories. The static casts rest
// on the name just compared.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ViewerList")) {
        auto* list = static_cast<ViewerList*>(object);
        return new ViewerRowsAccessible(list, [list](const QModelIndex& i) { list->clickRow(i); });
    }
    if (className == QLatin1String("lbProgramMemory")) {
        auto* tree = static_cast<lbProgramMemory*>(object);
        return new ViewerRowsAccessible(tree, [tree](const QModelIndex& i) { tree->clickRow(i); });
    }
    return nullptr;
}

}  // namespace

ViewerRowsAccessible::ViewerRowsAccessible(QAbstractItemView* view, Press press)
    : ModelTableAccessible(view), press_(std::move(press)) {}

ViewerRowsAccessible::~ViewerRowsAccessible() {
    // The row objects are held in Qt's cache, not by this object, so they have to be deleted by id
    // or they would outlive it.
    forgetRows();
}

void ViewerRowsAccessible::install() {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
    ItemViewParts::install();
}

QAbstractItemView* ViewerRowsAccessible::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

int ViewerRowsAccessible::rowOf(const QAbstractItemView& view, const QModelIndex& index) {
    const QAbstractItemModel* model = view.model();
    // Also covers a view without a model, because a valid index has a non-null model.
    if (!index.isValid() || index.model() != model) return -1;
    const QModelIndex parent = index.parent();
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    // A list shows just the direct children of its root, so the model's row is already the place.
    if (!tree) return parent == view.rootIndex() ? index.row() : -1;
    int row = 0;
    if (parent != view.rootIndex()) {
        if (!tree->isExpanded(parent)) return -1;
        // Recursion checks the folders further up: one closed ancestor makes the whole result -1.
        const int above = rowOf(view, parent);
        if (above < 0) return -1;
        row = above + 1;
    }
    // Adds each earlier sibling and what is open under it. With A open on three lines, B is at 4;
    // B's second line starts at 4 + 1 = 5 and passes one sibling, giving 6.
    for (int r = 0; r < index.row(); ++r)
        row += 1 + shownUnder(*tree, model->index(r, 0, parent));
    return row;
}

QModelIndex ViewerRowsAccessible::itemAt(const QAbstractItemView& view, int row) {
    const QAbstractItemModel* model = view.model();
    if (!model || row < 0) return {};
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return shownItem(*tree, view.rootIndex(), row);
    return row < model->rowCount(view.rootIndex()) ? model->index(row, 0, view.rootIndex())
                                                   : QModelIndex();
}

int ViewerRowsAccessible::shownRows(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) return 0;
    // The root's children are counted here and not through shownUnder, which would ask whether the
    // root itself is expanded. Two folders, the first open with three lines, give 2 + 3 = 5.
    const int top = model->rowCount(view.rootIndex());
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    if (!tree) return top;
    int rows = top;
    for (int r = 0; r < top; ++r)
        rows += shownUnder(*tree, model->index(r, 0, view.rootIndex()));
    return rows;
}

void ViewerRowsAccessible::press(const QModelIndex& index) const {
    QAbstractItemView* v = view();
    // Checked before the keyboard is taken, so a refused press neither raises the window nor moves
    // the focus.
    if (!index.isValid() || !v->isEnabled() || !CommandGate::open(*v)) return;
    takeKeyboard(*v);
    // The callback must leave the view alive, as it is used again below.
    press_(index);
    // The row pressed may have been the current one already.
    tellFocusedRow(*v);
}

void ViewerRowsAccessible::takeKeyboard(QWidget& control) {
    // Without its window active, the focus set is only remembered for it:
    // the keys would still go to the calculator.
    if (QWidget* window = control.window(); !window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    control.setFocus(Qt::OtherFocusReason);
}

void ViewerRowsAccessible::tellFocusedRow(QAbstractItemView& view) {
    // The view's focus is told once its focus-in is done (the window system
    // may give the keyboard later than it was asked for); once however often
    // asked in one event.
    static constexpr char kPending[] = "rowFocusPending";
    if (!QAccessible::isActive() || view.property(kPending).toBool()) return;
    view.setProperty(kPending, true);
    // The view is the context object, so Qt drops the queued call if the view is destroyed first
    // and v never dangles.
    QMetaObject::invokeMethod(
        &view,
        [v = &view] {
            // Cleared before the event is sent, so a request made while it is being handled queues
            // a new call.
            v->setProperty(kPending, false);
            // Asked again because the reader or the focus may have gone while the call was queued.
            if (!QAccessible::isActive() || !v->hasFocus()) return;
            const int row = rowOf(*v, v->currentIndex());
            if (row < 0) return;
            QAccessibleEvent event(v, QAccessible::Focus);
            // The child number is the row's place, the same number child() takes.
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
}

QAccessible::Role ViewerRowsAccessible::role() const {
    return qobject_cast<const QTreeView*>(view()) ? QAccessible::Tree : QAccessible::List;
}

int ViewerRowsAccessible::rowCount() const {
    return shownRows(*view());
}

bool ViewerRowsAccessible::selected(const QModelIndex& index) {
    // The role is read from the program tree's model alone; the lists' models, and an invalid
    // index with no model, give false.
    return qobject_cast<const ProgramTreeModel*>(index.model()) &&
           index.data(ProgramTreeModel::SelectedRole).toBool();
}

QList<int> ViewerRowsAccessible::selectedRows() const {
    QList<int> rows;
    // The result holds places in the view, not program numbers: after a first folder open on three
    // lines, the second program's folder is reported as 4.
    const auto* tree = qobject_cast<const ProgramTreeModel*>(view()->model());
    if (!tree) return rows;
    // Only a folder is ever selected.
    for (int p = 0; p < tree->programCount(); ++p)
        if (selected(tree->folder(p))) rows.append(rowOf(*view(), tree->folder(p)));
    return rows;
}

QList<QAccessibleInterface*> ViewerRowsAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        if (QAccessibleInterface* cell = cellAt(row, 0)) cells.append(cell);
    return cells;
}

QAccessibleInterface* ViewerRowsAccessible::cellAt(int row, int column) const {
    if (column != 0) return nullptr;
    const QModelIndex index = itemAt(*view(), row);
    return index.isValid() ? rowObject(index) : nullptr;
}

QAccessibleInterface* ViewerRowsAccessible::rowObject(const QModelIndex& index) const {
    const QPersistentModelIndex item(index);
    // A remembered id may no longer be known to Qt; a new object is then made and its id replaces
    // the old one under the same key.
    if (const auto it = rows_.constFind(item); it != rows_.cend())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it)) return known;
    auto* row = new RowAccessible(view(), index);
    rows_.insert(item, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ViewerRowsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    // Turns away cells belonging to another view, whose row numbers would mean nothing here.
    if (!cell || cell->table() != this) return -1;
    return cell->rowIndex();
}

QAccessibleInterface* ViewerRowsAccessible::childAt(int x, int y) const {
    const QAbstractItemView* v = view();
    const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() && index.column() == 0 ? rowObject(index) : nullptr;
}

QAccessibleInterface* ViewerRowsAccessible::cellOf(const QModelIndex& index) const {
    // rowObject does not check whether the item is shown, so a line of a closed folder is stopped
    // here.
    if (index.column() != 0 || rowOf(*view(), index) < 0) return nullptr;
    return rowObject(index);
}

QString ViewerRowsAccessible::columnDescription(int column) const {
    const QAbstractItemModel* model = view()->model();
    return model && column == 0 ? model->headerData(0, Qt::Horizontal).toString() : QString();
}

void ViewerRowsAccessible::forgetRows() {
    for (QAccessible::Id id : std::as_const(rows_))
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

void ViewerRowsAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // A row's object stays with its item while the item lives; the objects
    // of the items gone are dropped.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it.key().isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = rows_.erase(it);
    }
}
