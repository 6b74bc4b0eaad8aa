#pragma once

#include "controls/EditCommandTarget.h"
#include "memview/model/ProgramTreeModel.h"

#include <QAccessible>
#include <QPointer>
#include <QTreeView>

#include <array>
#include <optional>

class FaceResources;
class Machine;
class QAction;
class QMenu;
class ViewerDelegate;

// The memory viewer's program tree over a ProgramTreeModel: the programs of
// the current module as folders, the current one open, the program pointer
// marked by the row colours (the current program's rows lighter, the marked
// row green) and kept in view. A row too long for the tree ends in "…" and
// shows its whole text as its tooltip.
//
// A click on a row moves the pointer there (a folder: its first line); a
// double click then asks for the editor on that program. A program dragged
// onto another row moves there in program memory. A click or Tab gives it
// the keyboard (a pointer passing over it does not), and the Edit menu then
// acts on it: Copy puts the current program's rows on the clipboard as
// shown, Select All redraws; Cut and Paste move a program as a drag does,
// from the keyboard: Cut takes the program of the row under the keyboard
// (its folder, framed, reads as selected; Escape lets go of it), Paste drops
// it on the program of the row under the keyboard. Clear, which would not
// change program memory, is disabled.
// Its contextual menu holds Show Editor and the Edit items.
class lbProgramMemory : public QTreeView, public EditCommandTarget {
    Q_OBJECT

  public:
    lbProgramMemory(Machine& m, FaceResources& resources, QWidget* parent = nullptr);
    ~lbProgramMemory() override;

    ProgramTreeModel& programs() { return model_; }

    // Rebuilds from program memory: only the current program's folder stays
    // open; then RefreshMe. The first rebuild after a click on a row that
    // finds the pointer where the click put it (the refill the click's own
    // change notice brings) follows program memory but opens and closes no
    // folder: the rows stay under the pointer, so that a drag begun with the
    // press drops where it is released.
    void DrawMe();
    // Marks the pointer anew and keeps the marked row in view.
    void RefreshMe();

    int rowSel() const { return model_.rowSel(); }
    int rowStart() const { return model_.rowStart(); }
    int rowEnd() const { return model_.rowEnd(); }
    // The first row shown and how many rows the tree shows whole.
    int scrollPosition() const;
    void setScrollPosition(int row);
    int visibleRows() const;
    void setRowHeight(int pixels);
    int rowHeight() const;
    // The tag of the row last dragged.
    const QString& DragRow() const { return dragRow_; }

    // The application's Show Editor item, first in the contextual menu.
    void setEditorItem(QAction* item) { editorItem_ = item; }
    QMenu* ConstructContextualMenu();

    bool MEditCut_Action();
    bool MEditCopy_Action();
    bool MEditPaste_Action();
    bool MEditClear_Action();
    bool MEditSelectAll_Action();
    bool handleCommand(MenuId item) override;
    std::optional<bool> enabled(MenuId item) const override;

    // The click on a row (Event_CellClick) and the drop of a dragged
    // program on a row (null: below the last row).
    void cellClick(const QModelIndex& index);
    // A click on the row of index, from the mouse or from assistive
    // technology's press of the row (ViewerRowsAccessible): the row becomes
    // the current one and the pointer moves there.
    void clickRow(const QModelIndex& index);
    bool dropOn(const QString& dragTag, const QModelIndex& target);

  signals:
    // A click moved the pointer.
    void clicked();
    // A double click on a row: the editor, on the program now current.
    void editorRequested();

  protected:
    bool event(QEvent* event) override;
    // Tells assistive technology of the row with the focus by its place
    // among the rows shown.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A reader is told the current row once the tree has the keyboard.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // A row's mark colours it from the left edge, its indentation included,
    // which the view would not repaint for a changed cell.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

  private:
    // The row under a point of the viewport, when the point is not on its
    // branch indicator.
    QModelIndex rowAt(const QPoint& pos) const;
    // The row the keyboard is on: the current row, else the marked one.
    QModelIndex keyboardRow() const;
    // Lets go of the program cut, telling a reader.
    void uncut();
    // Tells a reader that program's folder row was selected or let go.
    void tellSelection(int program, QAccessible::Event type);
    bool markedRowValid() const;
    void folderExpanded(const QModelIndex& index);
    void folderCollapsed(const QModelIndex& index);
    void startProgramDrag(const QModelIndex& index);

    Machine& m_;
    ProgramTreeModel model_;
    ViewerDelegate* delegate_;
    QPointer<QAction> editorItem_;
    QString dragRow_;
    QPersistentModelIndex pressed_;
    QPoint pressPos_;
    // The pointer a click set (module, program, line), until the next
    // rebuild.
    std::optional<std::array<int, 3>> clickedPointer_;
    bool drawing_ = false;
};
