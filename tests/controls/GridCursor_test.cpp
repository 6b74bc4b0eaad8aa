/*
 * Checks how a list cursor moves, how the selected block follows it, and which edit commands
 * accept its position. The tests write the cursor's public fields directly, call its methods with
 * the list's size, and read the fields back. keyDown serves the list and cellKeyDown the open cell
 * editor, so the same key can stop at an edge in one and wrap round in the other. A Shift-click
 * can leave the block's corners in reverse order, so normalise runs before the tests read them as
 * a range.
 */
#include "controls/GridCursor.h"

#include <gtest/gtest.h>

namespace {

using Key = GridCursor::Key;

// The 10 x 3 list of the tests, code in columns 1 and 2.
constexpr GridCursor::Extent k10x3{10, 3};

// Puts the cursor on one cell and shrinks the block to that cell. With colMin at 1, column 0
// exists but the cursor's moves do not enter it. rowMin keeps its default.
GridCursor at(int row, int column, int colMin = 1) {
    GridCursor c;
    c.colMin = colMin;
    c.rowSel = c.rowStart = c.rowEnd = row;
    c.colSel = c.colStart = c.colEnd = column;
    return c;
}

// One key press: the starting cell, the key with its Shift state, the cell expected afterwards and
// the SecondClick value expected with it.
struct Move {
    const char* name;
    int row, column;
    Key key;
    bool shift;
    int toRow, toColumn;
    bool secondClick;
};

// A column that runs off either side changes the row first, and the row is clamped afterwards.
// Right from (9, 2) heads for (10, 1) and ends at (9, 1); Left from (0, 1) heads for (-1, 2) and
// ends at (0, 2).
TEST(GridCursor, KeysOnTheListMoveWrapColumnsAndClampRows) {
    const Move cases[] = {
        {"down on the last row stays", 9, 1, Key::Down, false, 9, 1, false},
        {"return on the last row stays", 9, 2, Key::Return, false, 9, 2, false},
        {"right past the last cell goes to colMin of the last row", 9, 2, Key::Right, false, 9, 1,
         false},
        {"right past the last column goes to the next row", 3, 2, Key::Right, false, 4, 1, false},
        {"left before colMin goes to the row above", 4, 1, Key::Left, false, 3, 2, false},
        {"left before the first cell clamps the row", 0, 1, Key::Left, false, 0, 2, false},
        {"up on row 0 stays", 0, 1, Key::Up, false, 0, 1, false},
        {"shift return goes up", 5, 1, Key::Return, true, 4, 1, false},
        {"tab goes right", 5, 1, Key::Tab, false, 5, 2, false},
        {"shift tab before colMin goes to the row above", 5, 1, Key::Tab, true, 4, 2, false},
        {"enter asks for the editor", 5, 1, Key::Enter, false, 5, 1, true},
        {"another key does nothing", 5, 1, Key::Other, false, 5, 1, false},
    };
    for (const Move& m : cases) {
        GridCursor c = at(m.row, m.column);
        // Starts as true so that a false afterwards shows keyDown cleared it, even for a key that
        // moves nothing.
        c.SecondClick = true;
        c.keyDown(m.key, m.shift, k10x3);
        EXPECT_EQ(c.rowSel, m.toRow) << m.name;
        EXPECT_EQ(c.colSel, m.toColumn) << m.name;
        EXPECT_EQ(c.SecondClick, m.secondClick) << m.name;
        // The block's rows must follow the cursor, or a later command would act on rows the cursor
        // has left.
        EXPECT_EQ(c.rowStart, c.rowSel) << m.name;
        EXPECT_EQ(c.rowEnd, c.rowSel) << m.name;
    }
}

// In the editor the rows wrap instead of clamping: Tab from (9, 2) goes on to (0, 1), and
// Shift-Tab takes the same way back. Moves keep SecondClick true so that editing goes on in the
// new cell; Enter ends it.
TEST(GridCursor, KeysInTheCellEditorCycleRows) {
    const Move cases[] = {
        {"tab on the last cell goes to the first", 9, 2, Key::Tab, false, 0, 1, true},
        {"shift tab on the first cell goes to the last", 0, 1, Key::Tab, true, 9, 2, true},
        {"return on the last row goes to rowMin", 9, 1, Key::Return, false, 0, 1, true},
        {"shift return on rowMin goes to the last row", 0, 1, Key::Return, true, 9, 1, true},
        {"tab moves right", 4, 1, Key::Tab, false, 4, 2, true},
        {"enter ends the edit in place", 4, 1, Key::Enter, false, 4, 1, false},
    };
    for (const Move& m : cases) {
        GridCursor c = at(m.row, m.column);
        EXPECT_TRUE(c.cellKeyDown(m.key, m.shift, k10x3)) << m.name;
        EXPECT_EQ(c.rowSel, m.toRow) << m.name;
        EXPECT_EQ(c.colSel, m.toColumn) << m.name;
        EXPECT_EQ(c.SecondClick, m.secondClick) << m.name;
    }
    // A false result leaves the key to the caller. The cursor stays on its row, yet SecondClick is
    // still cleared.
    GridCursor c = at(4, 1);
    c.SecondClick = true;
    EXPECT_FALSE(c.cellKeyDown(Key::Down, false, k10x3)) << "other keys are the editor's";
    EXPECT_EQ(c.rowSel, 4);
    EXPECT_FALSE(c.SecondClick);
}

TEST(GridCursor, InsideABlockTheEditorCyclesWithinIt) {
    // Block rows 1..3 by columns 1..2, editing (1, 1).
    auto block = [](int columns) {
        // The cursor sits in the block's top left corner. Only the list's column count varies,
        // which decides whether Tab leaves the block sideways or wraps to the next row first.
        GridCursor c = at(1, 1);
        c.rowEnd = 3;
        c.colEnd = 2;
        return std::pair{c, GridCursor::Extent{10, columns}};
    };
    auto [c, e] = block(3);
    c.cellKeyDown(Key::Tab, false, e);
    EXPECT_EQ(std::pair(c.rowSel, c.colSel), std::pair(1, 2));
    c.cellKeyDown(Key::Tab, false, e);
    EXPECT_EQ(std::pair(c.rowSel, c.colSel), std::pair(2, 1)) << "the list's wrap, then the block";
    // Return steps from row 3 to row 4, past the block's end, and so comes back to its first row,
    // 1.
    c.rowSel = 3;
    c.cellKeyDown(Key::Return, false, e);
    EXPECT_EQ(c.rowSel, 1) << "Return from the block's last row";

    // With a fourth column, Tab from (1, 2) reaches column 3, which the list has but the block
    // does not. The column returns to 1 and the row stays at 1, whereas the three-column list had
    // already wrapped to row 2.
    auto [c4, e4] = block(4);
    c4.cellKeyDown(Key::Tab, false, e4);
    c4.cellKeyDown(Key::Tab, false, e4);
    EXPECT_EQ(std::pair(c4.rowSel, c4.colSel), std::pair(1, 1)) << "with 4 columns";

    // Here the block is rows 7 to 9, at the list's end. Return from 9 wraps to row 0, which lies
    // before the block, and a row before the block goes to its last row, not its first.
    GridCursor low = at(9, 1);
    low.rowStart = 7;
    low.colEnd = 2;
    low.cellKeyDown(Key::Return, false, k10x3);
    EXPECT_EQ(low.rowSel, 9) << "wraps to rowMin, then back into the block";
}

TEST(GridCursor, ClicksClampAndShiftStretchesTheBlock) {
    GridCursor c = at(0, 1);
    c.click(4, 0, false, false, k10x3);
    EXPECT_EQ(std::pair(c.rowSel, c.colSel), std::pair(4, 1)) << "column 0 under colMin 1";
    c.click(20, 5, false, false, k10x3);
    EXPECT_EQ(std::pair(c.rowSel, c.colSel), std::pair(9, 2)) << "beyond the last cell";
    EXPECT_FALSE(c.SecondClick);
    // The previous click was clamped to (9, 2), so this one hits the cursor's own cell and asks
    // for the editor.
    c.click(9, 2, false, false, k10x3);
    EXPECT_TRUE(c.SecondClick) << "second click on the cursor cell";
    c.click(9, 2, false, true, k10x3);
    EXPECT_FALSE(c.SecondClick) << "never in a read-only list";

    // A Shift-click moves only the block's far corner. The anchor is the cursor at (2, 1), so a
    // click on (5, 2) spans rows 2 to 5 and columns 1 to 2.
    c = at(2, 1);
    c.click(5, 2, true, false, k10x3);
    EXPECT_EQ(std::pair(c.rowSel, c.colSel), std::pair(2, 1)) << "the cursor stays";
    c.normalise();
    EXPECT_EQ(std::pair(c.rowStart, c.rowEnd), std::pair(2, 5));
    EXPECT_EQ(std::pair(c.colStart, c.colEnd), std::pair(1, 2));

    c = at(2, 1);
    c.click(0, 1, true, false, k10x3);
    c.normalise();
    EXPECT_EQ(std::pair(c.rowStart, c.rowEnd), std::pair(0, 2)) << "Shift-click upwards";

    // With rowStart at -1 the block has no corner to stretch from, so Shift is ignored and the
    // cursor itself moves to row 5.
    c = at(2, 1);
    c.rowStart = -1;
    c.click(5, 2, true, false, k10x3);
    EXPECT_EQ(std::pair(c.rowSel, c.rowEnd), std::pair(5, 5)) << "an unreachable corner: a click";
}

TEST(GridCursor, NormaliseKeepsOnlyABlockHoldingTheCursorRow) {
    // Corners 5 and 2 are sorted to 2..5, and the block survives because row 3 lies within it.
    GridCursor c = at(3, 1);
    c.rowStart = 5;
    c.rowEnd = 2;
    c.colEnd = 2;
    c.normalise();
    EXPECT_EQ(std::pair(c.rowStart, c.rowEnd), std::pair(2, 5));

    // Row 9 is outside 2..5, so the whole block shrinks to the cursor's cell, columns included.
    c.rowSel = 9;
    c.normalise();
    EXPECT_EQ(std::pair(c.rowStart, c.rowEnd), std::pair(9, 9)) << "cursor row left the block";
    EXPECT_EQ(std::pair(c.colStart, c.colEnd), std::pair(1, 1));

    c = at(3, 0);
    c.rowEnd = 4;
    c.colStart = 1;
    c.colEnd = 2;
    c.normalise();
    EXPECT_EQ(std::pair(c.colStart, c.colEnd), std::pair(1, 2)) << "a column outside does not";

    // Down collapses the rows to the new row, 3, but leaves columns 1 to 2 selected.
    c = at(2, 1);
    c.rowEnd = 5;
    c.colEnd = 2;
    c.keyDown(Key::Down, false, k10x3);
    c.normalise();
    EXPECT_EQ(std::pair(c.rowStart, c.rowEnd), std::pair(3, 3)) << "Down keeps the columns";
    EXPECT_EQ(std::pair(c.colStart, c.colEnd), std::pair(1, 2));
}

TEST(GridCursor, EachEditCommandHasItsOwnBounds) {
    struct Bounds {
        const char* name;
        int row, column;
        bool placed, reachable, paste, clear;
    };
    // Both minimums are 1 so that the predicates differ: row 0 fails only reachable, because paste
    // and clear ignore rowMin, while column 0 fails all but placed, because they do respect
    // colMin.
    GridCursor c;
    c.colMin = 1;
    c.rowMin = 1;
    const Bounds cases[] = {
        {"inside", 2, 1, true, true, true, true},
        {"row above rowMin", 0, 1, true, false, true, true},
        {"column below colMin", 2, 0, true, false, false, false},
        {"no row", -1, 1, false, false, false, false},
        {"past the last row", 10, 1, false, false, false, false},
    };
    for (const Bounds& b : cases) {
        c.rowSel = b.row;
        c.colSel = b.column;
        EXPECT_EQ(c.placed(k10x3), b.placed) << b.name;
        EXPECT_EQ(c.reachable(k10x3), b.reachable) << b.name;
        EXPECT_EQ(c.pasteTarget(k10x3), b.paste) << b.name;
        EXPECT_EQ(c.clearTarget(k10x3), b.clear) << b.name;
    }
    c.rowSel = 2;
    c.colSel = 2;
    EXPECT_FALSE(c.clearTarget({10, 2})) << "column 2 of a two-column list does not exist";
    EXPECT_TRUE(c.clearTarget({10, 3}));
    c.colSel = 3;
    EXPECT_FALSE(c.clearTarget({10, 5})) << "Clear never reaches column 3";
}

}  // namespace
