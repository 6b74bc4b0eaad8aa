#include "memview/lbProgramMemory.h"

#include "controls/ControlFeedback.h"
#include "controls/EditMenu.h"
#include "controls/TableEvents.h"
#include "core/Machine.h"
#include "face/FaceResources.h"
#include "memview/ViewerDelegate.h"
#include "memview/ViewerRowsAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

namespace {

const QString kMime = QStringLiteral("application/x-qxztk-program-row");
const QString kSound3 = QStringLiteral("Sound3");

const QColor kNormal(163, 176, 149);
const QColor kBlock(193, 206, 169);
const QColor kMarked(170, 220, 170);
const QColor kEmpty(123, 136, 109);

}  // namespace

lbProgramMemory::lbProgramMemory(Machine& m, FaceResources& resources, QWidget* parent)
    : QTreeView(parent), m_(m), model_(m) {
    ViewerRowsAccessible::install();
    setObjectName(QStringLiteral("lbProgram"));
    setAccessibleName(QStringLiteral("Program Memory"));
    setModel(&model_);
    // The pointer's row says so in its description.
    new TableEvents(this, &model_,
                    {{ProgramTreeModel::PointerRole, QAccessible::DescriptionChanged}});
    // The rows' backgrounds are drawn whole by drawRow.
    delegate_ = new ViewerDelegate(ProgramTreeModel::BoldRole, {}, this);
    // A line wider than the tree shows that it goes on, and shows itself
    // whole under the pointer: the tree never scrolls sideways.
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setExpandsOnDoubleClick(false);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(resources.HandCursor());
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kEmpty);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    connect(this, &QTreeView::expanded, this, &lbProgramMemory::folderExpanded);
    connect(this, &QTreeView::collapsed, this, &lbProgramMemory::folderCollapsed);
}

lbProgramMemory::~lbProgramMemory() {
    // The model goes before the view's base: no signals to a view half gone.
    setModel(nullptr);
}

namespace {

std::array<int, 3> pointerOf(const Machine& m) {
    return {m.calc.currMod, m.calc.currPrg, m.calc.currLine};
}

}  // namespace

void lbProgramMemory::DrawMe() {
    const bool afterClick = clickedPointer_ == pointerOf(m_);
    clickedPointer_.reset();
    drawing_ = true;
    // The folders that close close first, before the rows follow program
    // memory and the pointer: a reader is told nothing of rows that would be
    // gone before the turn is over (GTO . . ends the program keyed, with a
    // new END line, and leaves no program current). Before the rows follow
    // program memory the current program is known by its record (programs
    // may have moved), after it by its place.
    const auto closeOthers = [&](bool byRecord) {
        const int current = model_.currentProgram();
        for (int p : model_.loadedFolders()) {
            if (afterClick || (byRecord ? model_.showsPointerProgram(p) : p == current)) continue;
            collapse(model_.folder(p));
            model_.unload(p, false);  // also where the view had it closed
        }
    };
    closeOthers(true);
    model_.refresh();
    closeOthers(false);
    const int current = model_.currentProgram();
    if (current >= 0 && !afterClick) {
        const QModelIndex folder = model_.folder(current);
        // Opened before its lines come, so that they come as rows shown,
        // which readers are told of, the pointer's line among them.
        if (!isExpanded(folder)) expand(folder);
        model_.fetchMore(folder);
    }
    drawing_ = false;
    RefreshMe();
}

void lbProgramMemory::RefreshMe() {
    model_.remark();
    if (model_.rowCount() == 0) return;
    executeDelayedItemsLayout();
    setScrollPosition(ProgramTreeModel::scrollFor(scrollPosition(), visibleRows(), rowSel()));
}

void lbProgramMemory::folderExpanded(const QModelIndex& index) {
    model_.fetchMore(index);
    if (!drawing_) RefreshMe();
}

void lbProgramMemory::folderCollapsed(const QModelIndex& index) {
    // A rebuild marks the pointer once it has followed program memory.
    if (!index.parent().isValid()) model_.unload(index.row(), !drawing_);
    if (!drawing_) RefreshMe();
}

int lbProgramMemory::scrollPosition() const {
    return verticalScrollBar()->value();
}

void lbProgramMemory::setScrollPosition(int row) {
    verticalScrollBar()->setValue(row);
}

int lbProgramMemory::visibleRows() const {
    return std::max(1, viewport()->height() / std::max(1, rowHeight()));
}

void lbProgramMemory::setRowHeight(int pixels) {
    if (pixels == delegate_->rowHeight()) return;
    delegate_->setRowHeight(pixels);
    doItemsLayout();
}

int lbProgramMemory::rowHeight() const {
    return delegate_->rowHeight();
}

void lbProgramMemory::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QColor colour = kNormal;
    switch (ProgramTreeModel::Mark(index.data(ProgramTreeModel::MarkRole).toInt())) {
        case ProgramTreeModel::Mark::Block:
            colour = kBlock;
            break;
        case ProgramTreeModel::Mark::Marked:
            colour = kMarked;
            break;
        case ProgramTreeModel::Mark::None:
            break;
    }
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->fillRect(row, colour);
    QTreeView::drawRow(painter, option, index);
    // The program cut to be moved stands in a dashed frame.
    if (index.data(ProgramTreeModel::SelectedRole).toBool()) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(row.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

void lbProgramMemory::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>& roles) {
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    if (!topLeft.isValid() || !bottomRight.isValid()) return;
    const QRect first = visualRect(topLeft);
    const QRect last = visualRect(bottomRight);
    if (first.isEmpty() && last.isEmpty()) return;  // out of sight or folded away
    const int top = first.isEmpty() ? 0 : first.top();
    const int bottom = last.isEmpty() ? viewport()->height() : last.bottom();
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top + 1));
}

QModelIndex lbProgramMemory::rowAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return {};
    // A folder's open and close mark stands in the indentation before it.
    const int left = visualRect(index).left();
    if (!index.parent().isValid() && pos.x() < left && pos.x() >= left - indentation()) return {};
    return index;
}

void lbProgramMemory::cellClick(const QModelIndex& index) {
    if (!index.isValid()) return;
    model_.click(index);
    clickedPointer_ = pointerOf(m_);
    RefreshMe();
    emit clicked();
}

bool lbProgramMemory::dropOn(const QString& dragTag, const QModelIndex& target) {
    const int program = target.isValid() ? ProgramTreeModel::programOfTag(model_.tag(target)) : -1;
    if (!model_.dropProgram(dragTag, program)) return false;
    DrawMe();
    return true;
}

void lbProgramMemory::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = rowAt(pos);
    if (event->button() == Qt::LeftButton && !index.isValid()) {
        // The open and close marks work as the view's own.
        QTreeView::mousePressEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    pressed_ = index;
    pressPos_ = pos;
    clickRow(index);
}

void lbProgramMemory::clickRow(const QModelIndex& index) {
    if (!index.isValid()) return;
    setCurrentIndex(index);
    cellClick(index);
}

void lbProgramMemory::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The tree view's own notice counts the header as a row above the
    // first, although the tree shows none.
    QAbstractItemView::currentChanged(current, previous);
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(ViewerRowsAccessible::rowOf(*this, current));
    QAccessible::updateAccessibility(&event);
}

void lbProgramMemory::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    ViewerRowsAccessible::tellFocusedRow(*this);
}

void lbProgramMemory::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !pressed_.isValid()) return;
    if ((event->position().toPoint() - pressPos_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const QModelIndex index = pressed_;
    pressed_ = QPersistentModelIndex();
    startProgramDrag(index);
}

void lbProgramMemory::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = QPersistentModelIndex();
    QTreeView::mouseReleaseEvent(event);
}

void lbProgramMemory::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = rowAt(event->position().toPoint());
    // A double click off the rows names no program: nothing opens.
    if (!index.isValid()) return;
    m_.calc.currPrg = ProgramTreeModel::programOfTag(model_.tag(index));
    m_.changes().mark(Aspect::Pointer);
    emit editorRequested();
}

void lbProgramMemory::startProgramDrag(const QModelIndex& index) {
    // Any row drags its whole program.
    dragRow_ = model_.tag(index);
    auto* data = new QMimeData;
    data->setData(kMime, dragRow_.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void lbProgramMemory::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this && event->mimeData()->hasFormat(kMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void lbProgramMemory::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this && event->mimeData()->hasFormat(kMime))
        event->acceptProposedAction();
    else
        event->ignore();
}

void lbProgramMemory::dropEvent(QDropEvent* event) {
    if (event->source() != this || !event->mimeData()->hasFormat(kMime)) {
        event->ignore();
        return;
    }
    dropOn(dragRow_, indexAt(event->position().toPoint()));
    event->acceptProposedAction();
}

bool lbProgramMemory::event(QEvent* event) {
    // The standard edit keys are the tree's own commands.
    return EditMenu::claimShortcut(event) || QTreeView::event(event);
}

void lbProgramMemory::keyPressEvent(QKeyEvent* event) {
    if (EditMenu::runKey(*this, event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            cellClick(currentIndex());
            event->accept();
            return;
        case Qt::Key_Escape:
            // Escape lets go of a program cut to be moved.
            if (model_.cutProgram() >= 0) {
                uncut();
                event->accept();
                return;
            }
            QTreeView::keyPressEvent(event);
            return;
        default:
            QTreeView::keyPressEvent(event);
    }
}

void lbProgramMemory::contextMenuEvent(QContextMenuEvent* event) {
    ConstructContextualMenu()->popup(event->globalPos());
    event->accept();
}

QMenu* lbProgramMemory::ConstructContextualMenu() {
    QMenu* menu = EditMenu::build(
        this,
        {EditMenu::kCopy, EditMenu::kCut, EditMenu::kPaste, EditMenu::kClear, EditMenu::kSelectAll},
        *this);
    if (editorItem_) menu->insertAction(menu->actions().value(0), editorItem_);
    return menu;
}

bool lbProgramMemory::markedRowValid() const {
    const int sel = rowSel();
    return sel >= 0 && sel < model_.visualCount();
}

bool lbProgramMemory::MEditCopy_Action() {
    ControlFeedback::click(m_, kSound3);
    if (markedRowValid()) {
        m_.clipboard().setText(model_.blockText());
        ControlFeedback::say(m_, QStringLiteral("Copy Selection to Clipboard"));
    } else {
        ControlFeedback::say(m_, QStringLiteral("Select cell to Copy"));
    }
    return true;
}

bool lbProgramMemory::MEditSelectAll_Action() {
    ControlFeedback::click(m_, kSound3);
    if (markedRowValid()) {
        DrawMe();
        ControlFeedback::say(m_, QStringLiteral("Select all text"));
    } else {
        ControlFeedback::say(m_, QStringLiteral("Select a cell"));
    }
    return true;
}

QModelIndex lbProgramMemory::keyboardRow() const {
    const QModelIndex current = currentIndex();
    if (ViewerRowsAccessible::rowOf(*this, current) >= 0) return current;
    return ViewerRowsAccessible::itemAt(*this, rowSel());
}

// Cut and Paste move a program as a drag does, for the keyboard: Cut marks
// the program of the row under the keyboard (its folder reads as selected)
// and puts its rows on the clipboard; Paste drops it on the program of the
// row under the keyboard. Clear would change only the rows shown, which the
// next refresh puts back from program memory: it is never enabled.
bool lbProgramMemory::MEditCut_Action() {
    ControlFeedback::click(m_, kSound3);
    const QModelIndex row = keyboardRow();
    if (!row.isValid()) {
        ControlFeedback::say(m_, QStringLiteral("Select cell to Copy"));
        return true;
    }
    const int program = ProgramTreeModel::programOfTag(model_.tag(row));
    model_.cut(program);
    m_.clipboard().setText(model_.rowsText(program));
    tellSelection(program, QAccessible::SelectionAdd);
    ControlFeedback::say(m_, QStringLiteral("Cut Selection to Clipboard"));
    return true;
}

bool lbProgramMemory::MEditPaste_Action() {
    const int cut = model_.cutProgram();
    const QModelIndex row = keyboardRow();
    if (cut < 0 || !row.isValid()) {
        m_.beep().beep();
        ControlFeedback::say(m_, QStringLiteral("Select cell to Paste!"));
        return true;
    }
    if (!model_.pasteOn(ProgramTreeModel::programOfTag(model_.tag(row)))) {
        tellSelection(cut, QAccessible::SelectionRemove);
        return true;
    }
    DrawMe();
    // The moved program is the current one, no longer cut.
    tellSelection(model_.currentProgram(), QAccessible::SelectionRemove);
    // The keyboard follows the program to its new place, on its name.
    setCurrentIndex(model_.folder(model_.currentProgram()));
    ControlFeedback::say(m_, QStringLiteral("Paste"));
    return true;
}

bool lbProgramMemory::MEditClear_Action() {
    return true;
}

void lbProgramMemory::uncut() {
    const int cut = model_.cutProgram();
    if (cut < 0) return;
    // Told once the row reads as no longer selected.
    model_.uncut();
    tellSelection(cut, QAccessible::SelectionRemove);
}

void lbProgramMemory::tellSelection(int program, QAccessible::Event type) {
    if (!QAccessible::isActive()) return;
    const int row = ViewerRowsAccessible::rowOf(*this, model_.folder(program));
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* cell =
        rows && rows->tableInterface() ? rows->tableInterface()->cellAt(row, 0) : nullptr;
    if (!cell) return;
    QAccessibleEvent event(cell, type);
    QAccessible::updateAccessibility(&event);
}

bool lbProgramMemory::handleCommand(MenuId item) {
    return EditMenu::runCommand(*this, item);
}

std::optional<bool> lbProgramMemory::enabled(MenuId item) const {
    if (item == EditMenu::kCopy || item == EditMenu::kSelectAll) return markedRowValid();
    if (item == EditMenu::kCut) return keyboardRow().isValid();
    if (item == EditMenu::kPaste) return model_.cutProgram() >= 0 && keyboardRow().isValid();
    if (item == EditMenu::kClear) return false;
    return std::nullopt;
}
