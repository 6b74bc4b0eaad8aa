/*
 * Moves a cursor cell and a block of cells by arithmetic on row and column numbers, with the
 * list's extent passed into each move. A key first steps the cursor freely, even out of the list,
 * and the result is then wrapped by column and bounded by row. Keys and clicks may leave the
 * block's corners swapped or away from the cursor, which normalise() settles before the fields are
 * drawn from.
 */
#include "controls/GridCursor.h"

#include <algorithm>
#include <utility>

void GridCursor::open() {
    rowSel = rowStart = rowEnd = rowMin;
    colSel = colStart = colEnd = colMin;
}

// The row is changed without a bound, so callers must bound rowSel afterwards. With three columns
// from 0, Right on column 2 gives 3, which becomes column 0 of the next row.
void GridCursor::wrapColumn(Extent e) {
    if (colSel > e.lastColumn()) {
        ++rowSel;
        colSel = colMin;
    }
    if (colSel < colMin) {
        --rowSel;
        colSel = e.lastColumn();
    }
}

void GridCursor::keyDown(Key key, bool shift, Extent e) {
    SecondClick = false;
    switch (key) {
        case Key::Left:
            --colSel;
            break;
        case Key::Right:
            ++colSel;
            break;
        case Key::Down:
            ++rowSel;
            break;
        case Key::Up:
            --rowSel;
            break;
        case Key::Return:
            rowSel += shift ? -1 : 1;
            break;
        case Key::Tab:
            colSel += shift ? -1 : 1;
            break;
        case Key::Enter:
            SecondClick = true;
            break;
        case Key::Other:
            break;
    }
    wrapColumn(e);
    if (rowSel > e.lastRow()) rowSel = e.lastRow();
    // The lower bound comes last: in a list without rows lastRow() is -1, and the cursor still
    // ends on rowMin.
    if (rowSel < rowMin) rowSel = rowMin;
    // The block's columns stay, so a block several columns wide keeps its width on the new row.
    rowStart = rowEnd = rowSel;
}

bool GridCursor::cellKeyDown(Key key, bool shift, Extent e) {
    SecondClick = false;
    if (key != Key::Enter && key != Key::Return && key != Key::Tab) return false;
    // Return and Tab reopen the editor on the next cell; Enter ends the edit.
    SecondClick = key != Key::Enter;
    if (key == Key::Return) rowSel += shift ? -1 : 1;
    if (key == Key::Tab) colSel += shift ? -1 : 1;
    wrapColumn(e);
    if (rowSel > e.lastRow()) rowSel = rowMin;
    if (rowSel < rowMin) rowSel = e.lastRow();
    if (!isSingleCell()) {
        // The corners may be unordered here. In a ten-row list with block rows 2 to 4, Return on
        // row 4 gives 5 and so goes back to 2.
        const auto [top, bottom] = std::minmax(rowStart, rowEnd);
        if (rowSel < top) rowSel = bottom;
        if (rowSel > bottom) rowSel = top;
        const auto [left, right] = std::minmax(colStart, colEnd);
        if (colSel < left) colSel = right;
        if (colSel > right) colSel = left;
    }
    return true;
}

void GridCursor::click(int row, int column, bool shift, bool readOnly, Extent e) {
    row = std::min(e.lastRow(), std::max(row, rowMin));
    column = std::min(std::max(colMin, column), e.lastColumn());
    // The list may have shrunk since the first corner was set; with that corner out of reach, a
    // Shift-click counts as a plain one.
    const bool cornerReachable = rowMin <= rowStart && rowStart <= e.lastRow() &&
                                 colMin <= colStart && colStart <= e.lastColumn();
    if (shift && cornerReachable) {
        rowEnd = row;
        colEnd = column;
    } else {
        if (row == rowSel && column == colSel) {
            SecondClick = true;
        } else {
            rowSel = row;
            colSel = column;
            SecondClick = false;
        }
        rowStart = rowEnd = row;
        colStart = colEnd = column;
    }
    if (readOnly) SecondClick = false;
}

void GridCursor::normalise() {
    if (rowStart > rowEnd) std::swap(rowStart, rowEnd);
    if (colStart > colEnd) std::swap(colStart, colEnd);
    // Only the rows are tested: a cursor column outside a larger block leaves the block standing.
    if (isSingleCell() || !blockHasRow(rowSel)) {
        rowStart = rowEnd = rowSel;
        colStart = colEnd = colSel;
    }
}

bool GridCursor::blockHasRow(int r) const {
    return std::min(rowStart, rowEnd) <= r && r <= std::max(rowStart, rowEnd);
}

bool GridCursor::placed(Extent e) const {
    return e.hasRow(rowSel) && e.hasColumn(colSel);
}

bool GridCursor::reachable(Extent e) const {
    return rowMin <= rowSel && rowSel <= e.lastRow() && colMin <= colSel &&
           colSel <= e.lastColumn();
}

bool GridCursor::pasteTarget(Extent e) const {
    return e.hasRow(rowSel) && colMin <= colSel && colSel <= e.lastColumn();
}

bool GridCursor::clearTarget(Extent e) const {
    // Column 2 counts only where the list has it, so a two-column list stops at column 1.
    return e.hasRow(rowSel) && (colSel == 1 || colSel == 2) && e.hasColumn(colSel);
}
