#pragma once

#include "controls/EditCommandTarget.h"
#include "controls/GridCursor.h"
#include "controls/GridSettings.h"
#include "controls/ShownTexts.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CellEditorCommands;
class FaceResources;
class GridModel;
class Machine;
class QHeaderView;
class QLineEdit;
class FocusRing;
class QHelpEvent;
class QMenu;
class TableEvents;

// The grid list: a list of rows and columns that works like a small
// spreadsheet. A cursor cell moves with the keys and the mouse, Shift-click
// stretches a block of cells from it, a second click, Enter or a character
// typed opens an editor on the cursor cell in place, and the Edit commands
// act on the block. Rows are coloured by parity, the block and the cursor;
// column 0 can show the calculator keys' labels. A text too long for its cell ends in an ellipsis
// and shows whole as the cell's tooltip.
//
// The rows live in a model: the list's own GridModel, or any table model a
// host gives it (the list writes through setData and removeRows). The view
// paints only the rows in sight, and every row has the same height, so
// appending a row and scrolling to it costs the same at any length.
//
// Host protocol: write cursor().rowSel (and colSel, rowStart, rowEnd,
// SecondClick), then call DrawMe(), which orders the block, repaints, keeps
// the cursor row in view and opens the cell editor when SecondClick asks for
// it. NeedSave turns true at every change the user makes to the cells; the
// host reads and resets it.
//
// While it has the focus the list serves the Edit menu (EditCommandTarget):
// Ctrl+X, C, V and A run its own handlers, also from the open cell editor.
// While the cell editor is open they act on the editor's own text and
// selection, as in any edit field; otherwise on the cursor cell and the block.
class ExpandLB : public QAbstractScrollArea, public EditCommandTarget {
    Q_OBJECT

  public:
    ExpandLB(Machine& m, FaceResources& resources, const GridSettings& settings = {},
             QWidget* parent = nullptr);
    ~ExpandLB() override;

    // The list's own rows, whichever model it shows.
    GridModel& grid() const { return *grid_; }
    QAbstractItemModel* model() const { return model_; }
    // Shows another model (not owned); null returns to the list's own rows.
    void setModel(QAbstractItemModel* model);

    // Cells through the model shown; setCell is false when the model keeps
    // the cell as it was.
    int ListCount() const;
    int LastIndex() const { return ListCount() - 1; }
    int ColumnCount() const;
    QString Cell(int row, int column) const;
    bool setCell(int row, int column, const QString& text);

    // The cursor and block, with colMin and rowMin.
    GridCursor& cursor() { return cursor_; }
    const GridCursor& cursor() const { return cursor_; }
    // Settings: colours, ReadOnly, RowDelete, bType, colMin, rowMin.
    GridSettings settings() const;
    void setSettings(const GridSettings& settings);
    bool ReadOnly() const { return settings_.ReadOnly; }
    void setReadOnly(bool on) { settings_.ReadOnly = on; }
    // A text too long for its cell runs on into the room the text beside it
    // leaves free (the next cell's, or the one before's for a text aligned
    // right) before it is cut; a text with no cell beside it the way it
    // reads (aligned left in the last column) starts early, in the room the
    // cell behind it leaves.
    void setTextsIntoFreeRoom(bool on) { textsIntoFreeRoom_ = on; }
    // Rows added while holding() says so are told to screen readers as a
    // page once tellHeldRows() is called (TableEvents), not one by one.
    void holdNewRowsWhile(std::function<bool()> holding);
    void tellHeldRows();
    bool RowDelete() const { return settings_.RowDelete; }
    void setRowDelete(bool on) { settings_.RowDelete = on; }
    KeyLabels bType() const { return settings_.bType; }
    void setBType(KeyLabels labels);
    bool NeedSave() const { return needSave_; }
    void setNeedSave(bool on) { needSave_ = on; }

    // Layout: the heading (hidden unless shown), column widths, row height.
    QHeaderView* header() const { return header_; }
    void setHeadingVisible(bool visible);
    bool headingVisible() const;
    void setColumnWidths(const QList<int>& widths);
    // Columns that share the width the others leave in the viewport, shared
    // anew whenever it changes (the vertical scroll bar coming or going):
    // the columns together then fill the visible area and never reach past
    // it, so an open cell editor never scrolls the list sideways. None (the
    // default): each column keeps the width it was given.
    void setSharedColumns(const QList<int>& columns);
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int pixels);
    // The top visible row.
    int scrollPosition() const;
    void setScrollPosition(int row);
    // The scroll counted from the last row (the paper tape, which grows at
    // its end): rows added keep the view where it stands from the end, so a
    // view on the newest row follows each row added with its scroll bar
    // standing still, and a screen reader is told of no move for every line
    // printed. The scroll bar shows it as usual, its ends swapped.
    void setScrolledFromEnd(bool on);
    // How many rows the viewport shows whole (at least 1).
    int visibleRows() const;
    // The cell's rectangle in viewport coordinates.
    QRect cellRect(int row, int column) const;

    // Orders the block, repaints every cell, keeps the cursor row in view and
    // opens the cell editor when SecondClick asks (never when ReadOnly).
    void DrawMe();

    // The key-face label (50 x 15) and shifted-function label (reduced to
    // 50 x 15) of calculator key 0..33; a transparent picture for any other.
    // Both are drawn at the list's device pixel ratio.
    QImage GetTopKeyPic(int key) const;
    QImage GetShiftKeyPic(int key) const;

    // The Edit commands on the cursor cell and the block, or on the open cell
    // editor's selection; each answers that it handled the command. One that
    // the model refuses (it keeps its cells and rows) beeps and speaks no
    // success.
    bool MEditCut_Action();
    bool MEditCopy_Action();
    bool MEditPaste_Action();
    bool MEditClear_Action();
    bool MEditSelectAll_Action();
    // Paste with text in place of the clipboard's: the selection's
    // middle-click paste into the cell editor goes in by it.
    bool pasteText(const QString& text);
    bool handleCommand(MenuId item) override;
    std::optional<bool> enabled(MenuId item) const override;
    // The contextual menu: Copy, Cut, Paste, Clear, Select All, enabled as
    // the Edit menu's items are.
    QMenu* ConstructContextualMenu();

    // The host's paste: given the pasted text (the clipboard's, or the
    // selection's for a middle-click into the cell editor), it may put it in
    // itself (the code list turns a listing into lines), moving the cursor
    // and block to what it put in and closing an open cell editor first;
    // true when it did, and the list then marks the change and redraws.
    // Unset, or false: the text goes into the cursor cell as one line, or
    // into the open cell editor in place of its selection.
    std::function<bool(const QString&)> PasteText;
    // The host's copy: given the rows of the block Cut or Copy takes, what
    // they stand for whole (the code list: each row's program line with its
    // comment), which goes on the clipboard beside the block's text, read
    // before Cut empties the cells. Unset, or none: the text alone.
    std::function<std::optional<QStringList>(int first, int last)> CopiedLines;
    // The host's room: how many characters a cell takes, as the record its
    // text goes into keeps them (a key's label, a program line beside its
    // comment). The cell editor takes no more, and a text pasted into the
    // cell is cut to it with a word. Unset: CellText::kMaxLength.
    std::function<int(int row, int column)> CellLength;

    // A left click on the cell, Shift held or not: what the mouse does there
    // and assistive technology's press of the cell. A second click on the
    // cursor cell opens its editor.
    void clickCell(int row, int column, bool shift = false);

    // The in-place cell editor, named for assistive technology by the
    // column's heading while it is open.
    bool isEditing() const { return editRow_ >= 0; }
    QLineEdit* cellEditor() const { return editor_; }
    // Ends an edit in progress; the typed text stays in the cell.
    void closeCellEditor();
    // Cancels an edit in progress (Escape): the cell gets back the text it
    // had when the editor opened, and NeedSave the value it had then.
    void cancelCellEdit();

  signals:
    // A click moved the cursor or the block (not a contextual click); sent
    // before the redraw, with the cursor cell.
    void cellClicked(int row, int column);
    // The cell editor opened on a cell, or closed.
    void cellGotFocus(int row, int column);
    void cellLostFocus(int row, int column);
    // Sent just before cellLostFocus: the edit ended with the cell's text
    // changed from what it was when the editor opened, or it was cancelled
    // (the cell has its text back). A paste that changed the cursor cell's
    // text while no editor was open sends cellEdited too: the host takes a
    // pasted text as a typed one.
    void cellEdited(int row, int column);
    void cellEditCancelled(int row, int column);
    // The cursor, the block or NeedSave may have changed: sent after every
    // redraw (DrawMe) and every key typed into the cell editor, so that a
    // host keeps what depends on them (its buttons) up to date.
    void changed();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

  private:
    GridCursor::Extent extent() const;
    // What keys and clicks move the cursor in: the rows, and the columns up
    // to the last one shown with a width. A column given none (the code
    // list's comments) holds cells the user cannot see.
    GridCursor::Extent shownExtent() const;
    void connectModel();
    void modelChanged();
    void updateScrollBars();
    void layoutHeader();
    void shareColumns();
    void scrollToCursor();
    void openCellEditor(int row, int column);
    int cellLength(int row, int column) const;
    // A key that types a character onto a cell the editor may open on.
    bool typesIntoCell(const QKeyEvent* event) const;
    // How an edit ends: its text kept (a changed one is reported), given up
    // because the rows changed under it (nothing reported), or cancelled
    // (the cell and NeedSave as they were when the editor opened).
    enum class EditEnd { Kept, RowsChanged, Cancelled };
    void endCellEdit(EditEnd end);
    void placeEditor();
    bool cellEditorKey(QKeyEvent* event);
    // Gives the keyboard to the next control (Ctrl+Tab) or the one before
    // (Ctrl+Shift+Tab).
    void leave(const QKeyEvent* event);
    void editorEdited(const QString& text);
    void cellPressed(QMouseEvent* event);
    bool cutOrCopy(bool cut);
    void notifyAccessibility();
    QColor background(int row, int column) const;
    QImage keyPicture(KeyLabels labels, int key) const;
    // A cell's font: the list's, bold or italic as the cell asks.
    static ShownTexts::Style cellStyle(const QModelIndex& index);
    // Cell texts as they show in their boxes (the cells less their insets):
    // whole, or, too long for the box, cut with an ellipsis at the end.
    ShownTexts& shownTexts() const;
    static int alignment(const QModelIndex& index);
    // The box a cell's text is drawn in: the cell less its insets, and where
    // texts may run on, the room its neighbour's text leaves free.
    QRect textBox(int row, int column) const;
    // A cell whose text is cut shows it whole as its tooltip.
    void showCellTip(QHelpEvent* event);

    Machine& m_;
    FaceResources& resources_;
    GridModel* grid_;
    QPointer<QAbstractItemModel> model_;
    QHeaderView* header_;
    QLineEdit* editor_;
    std::unique_ptr<CellEditorCommands> cellCommands_;
    // Beside the list, among its parent's children.
    QPointer<FocusRing> focusRing_;
    // What readers are told of the model's rows; one per model shown.
    QPointer<TableEvents> events_;
    std::function<bool()> holding_;
    bool fromEnd_ = false;
    GridSettings settings_;
    GridCursor cursor_;
    bool needSave_ = false;
    bool textsIntoFreeRoom_ = false;
    QList<int> sharedColumns_;
    int rowHeight_;
    int editRow_ = -1;
    int editColumn_ = -1;
    // The cell's text at the opening, as shown, and what an Escape gives
    // back: the text the model kept then (its edit role, which a model may
    // show otherwise) and NeedSave.
    QString editOriginal_;
    QString editKept_;
    bool needSaveAtOpen_ = false;
    // The labels drawn so far, per key, at the pixel ratio they were drawn at.
    mutable std::array<QImage, 34> topPics_;
    mutable std::array<QImage, 34> shiftPics_;
    mutable qreal picturesRatio_ = 1;
    // Worked out once per text, style and width, not at every paint.
    mutable ShownTexts texts_;
};
