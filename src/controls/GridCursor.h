#pragma once

// The cursor cell and the block of a grid list, and the rules by which keys
// and clicks move them. The list widget feeds it keys, clicks and its extent,
// then redraws from the fields; nothing here knows of widgets.
//
// The block is rows rowStart..rowEnd by columns colStart..colEnd. normalise(),
// the first step of every redraw, orders it and collapses it onto the cursor
// cell when it is a single cell or when its rows miss the cursor row. Between
// a Shift-click and that redraw its corners may stand in any order.
//
// Hosts may write rowSel, colSel, rowStart, rowEnd and SecondClick and then
// redraw the list; colMin and rowMin are part of the list's settings.
struct GridCursor {
    // The keys that move the cursor; Other stands for every other key.
    enum class Key { Left, Right, Down, Up, Return, Tab, Enter, Other };

    // The rows and columns a list has.
    struct Extent {
        int rows = 0;
        int columns = 0;

        int lastRow() const { return rows - 1; }
        int lastColumn() const { return columns - 1; }
        bool hasRow(int r) const { return r >= 0 && r < rows; }
        bool hasColumn(int c) const { return c >= 0 && c < columns; }
    };

    int colSel = 0;
    int rowSel = 0;
    // A request to open the cell editor on the cursor cell at the next redraw.
    bool SecondClick = false;
    int rowStart = 0;
    int rowEnd = 0;
    int colStart = 0;
    int colEnd = 0;
    // The first column and row that clicks and key moves reach.
    int colMin = 0;
    int rowMin = 0;

    // Puts the cursor and the block on the first reachable cell.
    void open();
    // A key while the list itself has the focus: the cursor moves with the
    // columns wrapping into the next or previous row and the rows clamped;
    // Enter asks for the cell editor. The block's rows follow the cursor.
    void keyDown(Key key, bool shift, Extent e);
    // A key typed into the open cell editor. Enter, Return and Tab end the
    // edit and move on, the rows cycling and, inside a block of more than one
    // cell, the cursor cycling within it; they answer true. Every other key
    // belongs to the editor: false, and nothing moves.
    bool cellKeyDown(Key key, bool shift, Extent e);
    // A click that is not a contextual one, clamped into the reachable cells.
    // Shift stretches the block from its first corner; a click on the cursor
    // cell asks for the cell editor, which a read-only list never opens.
    void click(int row, int column, bool shift, bool readOnly, Extent e);
    // Orders the block and collapses it onto the cursor cell when it is one
    // cell or its rows miss the cursor row.
    void normalise();

    bool isSingleCell() const { return rowStart == rowEnd && colStart == colEnd; }
    bool blockHasRow(int r) const;

    // The cursor's bounds for each Edit command; they differ on purpose.
    // Menu enabling: the cursor cell exists.
    bool placed(Extent e) const;
    // Cut and Copy: the cursor lies in the reachable cells.
    bool reachable(Extent e) const;
    // Paste: any existing row, a reachable column.
    bool pasteTarget(Extent e) const;
    // Clear and Select All: any existing row, column 1 or 2.
    bool clearTarget(Extent e) const;

  private:
    void wrapColumn(Extent e);
};
