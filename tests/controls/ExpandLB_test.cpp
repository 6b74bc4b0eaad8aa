/*
 * Drives a three-column grid list by keys, mouse, Edit commands and the accessibility tree, and
 * checks its cells, cursor, block, colours, speech and sounds. The fixture's make() builds and
 * shows the list on a machine whose services record what they are asked to do; place() sets the
 * cursor and block and redraws, and forget() empties the records before the step under test.
 * Setting SecondClick and then calling DrawMe() opens the cell editor without the mouse. Cell
 * texts carry their column's letter and row number, so a text tells where it came from.
 */
#include "controls/ExpandLB.h"
#include "controls/EditMenu.h"
#include "controls/GridModel.h"
#include "core/Flags.h"
#include "face/FaceResources.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Cell = std::pair<int, int>;

// Colours apart from one another, so that a sampled pixel names its rule.
constexpr GridSettings kPainted{
    .colMin = 1,
    .ColorEmpty = 0x0000FF,
    .ColorSelected = 0x00FF00,
    .ColorRow = 0xFF0000,
    .ColorNormal = 0xFFFFFF,
    .ColorAlternate = 0x808080,
};

// A grid list of `rows` x 3 on a machine with recording services, cells
// "k<r>", "a<r>", "b<r>", rows 16 pixels high, `shown` rows in sight.
struct GridListTest : ::testing::Test {
    // Declared before lb, which is built on *tm and res: members are destroyed in reverse order,
    // so the list goes before what it refers to.
    TestMachine tm;
    FaceResources res;
    std::unique_ptr<ExpandLB> lb;

    void SetUp() override {
        // Both are switched on for each test, since many of them compare the recorded words and
        // sounds.
        tm->setFlag(Flags::Speech, true);
        tm->sim.bSound = true;
    }
    void TearDown() override {
        // A pop-up left open takes the keyboard and mouse for itself and would disturb the next
        // test.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    ExpandLB& make(const GridSettings& s = kPainted, int rows = 10, int shown = 12) {
        // A second call replaces the list, so pointers into the former one, such as its cell
        // editor, are dead. The records in tm are not reset; a test that calls make() in a loop
        // needs forget() before it compares them exactly.
        lb = std::make_unique<ExpandLB>(*tm, res, s);
        lb->grid().setColumnCount(3);
        for (int r = 0; r < rows; ++r)
            lb->grid().AddRow({QStringLiteral("k%1").arg(r), QStringLiteral("a%1").arg(r),
                               QStringLiteral("b%1").arg(r)});
        lb->setColumnWidths({60, 80, 80});
        lb->setRowHeight(16);
        // Gives a viewport of shown * 16 pixels while neither a heading nor a sideways scroll bar
        // takes space from it: 5 rows make 80.
        lb->resize(300, shown * 16 + 2 * lb->frameWidth());
        lb->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(lb.get()));
        return *lb;
    }
    // The host's way to place the cursor and the block.
    void place(int row, int column, int rowEnd = -1, int colEnd = -1) {
        GridCursor& c = lb->cursor();
        c.rowSel = c.rowStart = row;
        c.colSel = c.colStart = column;
        // A negative end means a block of a single row or column: place(3, 1) marks just that
        // cell, place(1, 1, 3, 2) rows 1..3 by columns 1..2.
        c.rowEnd = rowEnd < 0 ? row : rowEnd;
        c.colEnd = colEnd < 0 ? column : colEnd;
        // The fields were written directly, so the list has to be made to act on them: DrawMe()
        // brings the cursor row into view, repaints, and opens the editor if SecondClick is set
        // and the list is not read-only.
        lb->DrawMe();
    }
    void click(int row, int column, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, mods, lb->cellRect(row, column).center());
    }
    Cell cursor() const { return {lb->cursor().rowSel, lb->cursor().colSel}; }
    QRgb pixel(int row, int column) const {
        const QImage img = lb->viewport()->grab().toImage();
        const QRect cell = lb->cellRect(row, column);
        // Samples near the top right corner, away from the short texts, and masks out the alpha
        // byte so that the result compares with the plain 0xRRGGBB values of the settings.
        return img.pixel(cell.right() - 1, cell.top() + 1) & 0xFFFFFF;
    }
    QStringList said() const {
        QStringList out;
        for (const auto& s : tm.speech->said)
            out << s.first;
        return out;
    }
    void forget() {
        // The clipboard is left alone, so a test may fill it before or after this call.
        tm.speech->said.clear();
        tm.sound->played.clear();
        tm.beep->count = 0;
    }
};

TEST_F(GridListTest, KeysMoveTheCursorAndTheEditorCyclesThroughTheBlock) {
    make();
    lb->setFocus();
    place(3, 2);
    // From the last column Right goes to the next row at colMin, which is 1 here, so column 0 is
    // skipped.
    QTest::keyClick(lb.get(), Qt::Key_Right);
    EXPECT_EQ(cursor(), Cell(4, 1)) << "past the last column to the next row";
    place(9, 1);
    QTest::keyClick(lb.get(), Qt::Key_Down);
    EXPECT_EQ(cursor(), Cell(9, 1)) << "rows clamp";
    // A character typed on the cursor cell opens its editor and goes in;
    // Escape gives the cell its text back.
    QTest::keyClick(lb.get(), Qt::Key_Z);
    ASSERT_TRUE(lb->isEditing());
    EXPECT_EQ(lb->cellEditor()->text(), QStringLiteral("z"));
    QTest::keyClick(lb->cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(lb->Cell(9, 1), QStringLiteral("a9"));
    EXPECT_FALSE(lb->isEditing());
    EXPECT_EQ(tm.sound->played.count(QStringLiteral("Sound3")), 3);

    // Block rows 1..3 by columns 1..2, the editor open on (1, 1).
    place(1, 1, 3, 2);
    lb->cursor().SecondClick = true;
    lb->DrawMe();
    ASSERT_TRUE(lb->isEditing());
    // Tab walks the block row by row, from (1, 2) to (2, 1). Return goes down within its column,
    // so from the block's last row, at (3, 1), it comes round to (1, 1). Neither leaves the block.
    const struct {
        Qt::Key key;
        Cell to;
    } steps[] = {{Qt::Key_Tab, {1, 2}},
                 {Qt::Key_Tab, {2, 1}},
                 {Qt::Key_Tab, {2, 2}},
                 {Qt::Key_Tab, {3, 1}},
                 {Qt::Key_Return, {1, 1}}};
    for (const auto& s : steps) {
        QTest::keyClick(lb->cellEditor(), s.key);
        EXPECT_EQ(cursor(), s.to);
        EXPECT_TRUE(lb->isEditing());
        // The whole text is selected after each move, so the next character typed replaces it.
        EXPECT_EQ(lb->cellEditor()->selectedText(), lb->Cell(s.to.first, s.to.second));
    }
    // Qt tells the keypad's Key_Enter from the main Key_Return: Return moves on to another cell
    // with the editor open, Enter closes the editor and leaves the cursor.
    QTest::keyClick(lb->cellEditor(), Qt::Key_Enter);
    EXPECT_FALSE(lb->isEditing()) << "Enter ends the edit";
    EXPECT_EQ(cursor(), Cell(1, 1));
}

TEST_F(GridListTest, SecondClickOpensTheEditorWithItsTextSelected) {
    make();
    QList<Cell> clicked, opened, closed;
    QObject::connect(lb.get(), &ExpandLB::cellClicked,
                     [&](int r, int c) { clicked << Cell(r, c); });
    QObject::connect(lb.get(), &ExpandLB::cellGotFocus,
                     [&](int r, int c) { opened << Cell(r, c); });
    QObject::connect(lb.get(), &ExpandLB::cellLostFocus,
                     [&](int r, int c) { closed << Cell(r, c); });
    // The click on column 0 is moved to colMin and so counts as the first click on (2, 1); the
    // next one there is already the second and opens the editor.
    click(2, 0);
    EXPECT_EQ(cursor(), Cell(2, 1)) << "column 0 lies below colMin";
    EXPECT_FALSE(lb->isEditing());
    click(2, 1);
    ASSERT_TRUE(lb->isEditing());
    EXPECT_EQ(lb->cellEditor()->selectedText(), QStringLiteral("a2"));
    // Compared as a whole list: one Sound1 for each of the two clicks, and no sound of its own for
    // the opening editor.
    EXPECT_EQ(tm.sound->played, QStringList(2, QStringLiteral("Sound1")));

    QTest::keyClicks(lb->cellEditor(), QStringLiteral("x"));
    EXPECT_EQ(lb->Cell(2, 1), QStringLiteral("x")) << "typed text is the cell's at once";
    EXPECT_TRUE(lb->NeedSave());
    click(5, 2);
    EXPECT_FALSE(lb->isEditing());
    EXPECT_EQ(lb->Cell(2, 1), QStringLiteral("x"));
    // The signal carries the corrected cell, (2, 1) for the click on column 0. Clicking (5, 2)
    // closes the editor but, being a first click there, opens none, so the other two lists hold
    // one entry each.
    EXPECT_EQ(clicked, (QList<Cell>{{2, 1}, {2, 1}, {5, 2}}));
    EXPECT_EQ(opened, QList<Cell>{Cell(2, 1)});
    EXPECT_EQ(closed, QList<Cell>{Cell(2, 1)});
}

TEST_F(GridListTest, ReadOnlyNeverOpensTheEditor) {
    // kPainted is constant, so a test that needs another setting changes its own copy.
    GridSettings s = kPainted;
    s.ReadOnly = true;
    make(s);
    click(2, 1);
    click(2, 1);
    EXPECT_FALSE(lb->isEditing()) << "second click";
    QTest::keyClick(lb.get(), Qt::Key_Enter);
    EXPECT_FALSE(lb->isEditing()) << "Enter";
    // Called directly, as a menu would; the command still speaks although no editor may open.
    lb->MEditSelectAll_Action();
    EXPECT_FALSE(lb->isEditing()) << "Select All";
    EXPECT_EQ(said().last(), QStringLiteral("Select all text"));
    // The request that opens the editor in the other tests has to be refused here too, so the
    // check can't sit in the mouse and key handling alone.
    lb->cursor().SecondClick = true;
    lb->DrawMe();
    EXPECT_FALSE(lb->isEditing()) << "a host's request";
}

TEST_F(GridListTest, ShiftClickStretchesTheBlockAndTheColoursFollowTheRules) {
    make();
    click(2, 1);
    // Shift moves only the block's far end: the cursor stays at (2, 1), and the block becomes rows
    // 2..5 by columns 1..2.
    click(5, 2, Qt::ShiftModifier);
    EXPECT_EQ(cursor(), Cell(2, 1));
    const GridCursor& c = lb->cursor();
    EXPECT_EQ(Cell(c.rowStart, c.rowEnd), Cell(2, 5));
    EXPECT_EQ(Cell(c.colStart, c.colEnd), Cell(1, 2));

    // The colours have an order of precedence. Cell (2, 1) is in the block and takes the cursor
    // colour; row 4 is even and takes the block colour, not the normal one. Even and odd show only
    // outside the block. Column 0 is coloured with the block's rows although the block starts at
    // column 1.
    EXPECT_EQ(pixel(2, 1), kPainted.ColorRow) << "the cursor cell";
    EXPECT_EQ(pixel(2, 0), kPainted.ColorSelected) << "block rows, every column";
    EXPECT_EQ(pixel(4, 2), kPainted.ColorSelected);
    EXPECT_EQ(pixel(6, 1), kPainted.ColorNormal) << "even row";
    EXPECT_EQ(pixel(7, 1), kPainted.ColorAlternate) << "odd row";
    EXPECT_EQ(pixel(10, 1), kPainted.ColorEmpty) << "beyond the last row";
    // The columns end at 60 + 80 + 80 = 220 pixels in a list 300 wide, so 5 pixels past column 2
    // is bare ground. Row 3 is in the block, which shows that the block colour stops with the
    // columns.
    const QImage img = lb->viewport()->grab().toImage();
    EXPECT_EQ(img.pixel(lb->cellRect(3, 2).right() + 5, lb->cellRect(3, 2).top() + 1) & 0xFFFFFF,
              kPainted.ColorEmpty)
        << "beyond the last column";
}

TEST_F(GridListTest, HeadingAndHandCursor) {
    make();
    lb->grid().setHeading({QStringLiteral("Line#"), QStringLiteral("Code"), QString()});
    lb->setHeadingVisible(true);
    EXPECT_TRUE(lb->header()->isVisible());
    EXPECT_GT(lb->viewport()->y(), lb->header()->y()) << "the rows start under the heading";
    // The position comes from cellRect() in viewport coordinates; a heading counted twice would
    // make the click land on another row.
    click(3, 2);
    EXPECT_EQ(cursor(), Cell(3, 2));
    EXPECT_EQ(lb->viewport()->cursor().shape(), res.HandCursor().shape());
}

TEST_F(GridListTest, AnEmptyListStaysQuiet) {
    make(kPainted, 0);
    lb->setFocus();
    QTest::keyClick(lb.get(), Qt::Key_Down);
    // Without rows there is no last row to clamp to, and the cursor must not become -1 or move
    // down to 1.
    EXPECT_EQ(lb->cursor().rowSel, 0) << "rowMin";
    click(2, 1);
    EXPECT_FALSE(lb->isEditing());
    // Row 0 doesn't exist, so even its place has the empty colour, not the cursor's.
    EXPECT_EQ(pixel(0, 1), kPainted.ColorEmpty);
    // enabled() returns an optional, and an empty one does not equal false: the list has to give
    // an answer for each of these items, and the answer has to be no.
    for (MenuId item : {MenuId::MEditCut, MenuId::MEditCopy, MenuId::MEditPaste, MenuId::MEditClear,
                        MenuId::MEditSelectAll})
        EXPECT_EQ(lb->enabled(item), false) << item;
    // A command may be called without asking enabled() first; it then tells the user what is
    // needed instead of copying.
    lb->MEditCopy_Action();
    EXPECT_EQ(said().last(), QStringLiteral("Select cell to Copy"));
}

TEST_F(GridListTest, CopyOfABlockIsCellsJoinedByTabsAndLineEnds) {
    make();
    lb->setCell(2, 1, QStringLiteral("a"));
    lb->setCell(2, 2, QStringLiteral("b"));
    lb->setCell(3, 1, QStringLiteral("c"));
    lb->setCell(3, 2, QStringLiteral("d"));
    place(2, 1, 3, 2);
    // Drops whatever building the list and placing the cursor recorded, so the exact lists below
    // hold the Copy alone.
    forget();
    EXPECT_TRUE(lb->MEditCopy_Action());
    // A tab stands between columns and a line feed between rows, with no line end after the last
    // row: 2 by 2 cells make two tabs and one line feed.
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("a\tb\nc\td"));
    EXPECT_EQ(lb->Cell(3, 2), QStringLiteral("d"));
    // The setCell() calls above came from the host, not the user, so they don't mark the list as
    // changed either.
    EXPECT_FALSE(lb->NeedSave());
    EXPECT_EQ(said(), QStringList{QStringLiteral("Copy Selection to Clipboard")});
    EXPECT_EQ(tm.sound->played, QStringList{QStringLiteral("Sound3")});
}

TEST_F(GridListTest, CutEmptiesTheBlockAndWithRowDeleteRemovesItsRows) {
    for (bool rowDelete : {false, true}) {
        GridSettings s = kPainted;
        s.RowDelete = rowDelete;
        // The first round has altered its list, so the second needs a new one with all ten rows.
        make(s);
        place(2, 1, 3, 2);
        EXPECT_TRUE(lb->MEditCut_Action());
        // Rows cut away go whole.
        EXPECT_EQ(tm.clipboard->contents, rowDelete ? QStringLiteral("k2\ta2\tb2\nk3\ta3\tb3")
                                                    : QStringLiteral("a2\tb2\na3\tb3"))
            << rowDelete;
        EXPECT_TRUE(lb->NeedSave()) << rowDelete;
        EXPECT_EQ(said().last(), QStringLiteral("Cut Selection to Clipboard"));
        EXPECT_EQ(cursor(), Cell(2, 1)) << "the cursor keeps its numbers";
        // With RowDelete, rows 2 and 3 are gone: 10 - 2 = 8 are left, and what was row 4 stands at
        // 2. Otherwise only the block's cells are emptied, and column 0, outside the block, keeps
        // its text.
        if (rowDelete) {
            EXPECT_EQ(lb->ListCount(), 8);
            EXPECT_EQ(lb->Cell(2, 0), QStringLiteral("k4")) << "the rows below move up";
        } else {
            EXPECT_EQ(lb->ListCount(), 10);
            EXPECT_EQ(lb->Cell(3, 2), QString());
            EXPECT_EQ(lb->Cell(3, 0), QStringLiteral("k3"));
        }
    }
}

TEST_F(GridListTest, PasteClearAndTheOthersKeepTheirOwnBounds) {
    struct Case {
        const char* name;
        MenuId command;
        // Row -1 stands for no row chosen, and column 0 lies below colMin.
        int row, column;
        const char* clipboard;
        const char* cellAfter;  // of the cell at (max(row, 0), column)
        bool beep;
        const char* spoken;  // nullptr: nothing
        bool needSave;
    };
    const Case cases[] = {
        {"paste", MenuId::MEditPaste, 3, 2, "P", "P", false, "Paste", true},
        {"paste into a row above rowMin", MenuId::MEditPaste, 0, 1, "P", "P", false, "Paste", true},
        {"paste without a row", MenuId::MEditPaste, -1, 1, "P", "a0", true, "Select cell to Paste!",
         false},
        {"paste below colMin", MenuId::MEditPaste, 3, 0, "P", "k3", true, "Select cell to Paste!",
         false},
        {"paste without text", MenuId::MEditPaste, 3, 2, "", "b3", false,
         "Can't Paste: Wrong data type !", false},
        {"clear", MenuId::MEditClear, 3, 1, "", "", false, "Clear Cell", true},
        {"clear column 0", MenuId::MEditClear, 3, 0, "", "k3", false, "Select a cell to clear",
         false},
        {"clear without a row", MenuId::MEditClear, -1, 2, "", "b0", false,
         "Select a cell to clear", false},
        {"cut without a row", MenuId::MEditCut, -1, 1, "", "a0", false, nullptr, false},
        {"copy below colMin", MenuId::MEditCopy, 3, 0, "", "k3", false, "Select cell to Copy",
         false},
        {"select all without a row", MenuId::MEditSelectAll, -1, 1, "", "a0", false,
         "Select a cell", false},
    };
    for (const Case& c : cases) {
        GridSettings s = kPainted;
        // With rowMin at 1, row 0 is above the cursor's range. The second case shows that Paste
        // takes it all the same, while it refuses column 0 for lying below colMin and row -1 for
        // being no row.
        s.rowMin = 1;
        make(s);
        // Written straight to the cursor, without place(): these positions lie partly outside the
        // bounds, and the command has to meet them as they are, without a DrawMe() in between.
        lb->cursor().rowSel = c.row;
        lb->cursor().colSel = c.column;
        tm.clipboard->contents = QString::fromLatin1(c.clipboard);
        forget();
        // True means that the list took the command, not that it did anything: the refused cases
        // return true as well.
        EXPECT_TRUE(lb->handleCommand(c.command)) << c.name;
        EXPECT_EQ(lb->Cell(std::max(c.row, 0), c.column), QString::fromLatin1(c.cellAfter))
            << c.name;
        EXPECT_EQ(tm.beep->count, c.beep ? 1 : 0) << c.name;
        // Exact lists: a refused Paste beeps and speaks once, and the Cut without a row must stay
        // silent altogether.
        EXPECT_EQ(said(), c.spoken ? QStringList{QString::fromLatin1(c.spoken)} : QStringList())
            << c.name;
        EXPECT_EQ(lb->NeedSave(), c.needSave) << c.name;
    }
    make();
    tm.clipboard->contents = QStringLiteral("x");
    place(3, 1);
    forget();
    lb->MEditPaste_Action();
    EXPECT_TRUE(tm.sound->played.isEmpty()) << "Paste plays no click";
}

TEST_F(GridListTest, PasteKeepsACellOnOneLine) {
    make();
    place(3, 1);
    // The NUL is appended as a QChar, since inside the literal's escape the following "c" would be
    // read as a further digit only for some escapes and the character must arrive as its own.
    tm.clipboard->contents = QStringLiteral("STO 01\tx\r\ny\nz") + QChar(0) + QStringLiteral("c") +
                             QChar(0x80) + QStringLiteral("\rEND");
    lb->MEditPaste_Action();
    // Tab, CRLF, LF and CR become one space each, the pair CRLF counting as one, while the NUL and
    // the control character 0x80 vanish, which brings "z" and "c" together as "zc".
    EXPECT_EQ(lb->Cell(3, 1), QStringLiteral("STO 01 x y zc END"));
}

TEST_F(GridListTest, TypingInTheEditorIsSpokenAndMarksTheList) {
    make();
    place(3, 1);
    lb->cursor().SecondClick = true;
    lb->DrawMe();
    ASSERT_TRUE(lb->isEditing());
    forget();
    // The editor opened with "a3" selected, so the period replaces it and the cell holds "."
    // alone. The key is spoken as a word, not as the sign.
    QTest::keyClick(lb->cellEditor(), Qt::Key_Period, Qt::NoModifier);
    EXPECT_EQ(said(), QStringList{QStringLiteral("point")});
    EXPECT_TRUE(lb->NeedSave());
    EXPECT_EQ(lb->Cell(3, 1), QStringLiteral("."));

    // The mark left by the period is taken away, so that a mark set by merely moving between cells
    // would show.
    lb->setNeedSave(false);
    forget();
    QTest::keyClick(lb->cellEditor(), Qt::Key_Tab);
    QTest::keyClick(lb->cellEditor(), Qt::Key_Return);
    EXPECT_TRUE(said().isEmpty()) << "Tab and Return are not spoken";
    EXPECT_FALSE(lb->NeedSave());
    // Tab went from (3, 1) to (3, 2), and Return from there down to (4, 2); the editor went along.
    EXPECT_EQ(cursor(), Cell(4, 2));

    ASSERT_TRUE(lb->isEditing());
    QTest::keyClick(lb->cellEditor(), Qt::Key_Escape);
    // A further redraw would open the editor again if Escape had left the request in SecondClick
    // standing.
    lb->DrawMe();
    EXPECT_FALSE(lb->isEditing()) << "Escape ends the edit for good";
}

TEST_F(GridListTest, DrawMeKeepsTheCursorRowInView) {
    make(kPainted, 30, 5);
    ASSERT_EQ(lb->visibleRows(), 5);
    // Starts with rows 10..14 in view, so row 4 is above them and row 20, next, below.
    lb->setScrollPosition(10);
    place(4, 1);
    EXPECT_EQ(lb->scrollPosition(), 4) << "above: the cursor row becomes the top row";
    place(20, 1);
    // A row below the view becomes the last of the five: 20 - 5 + 1 = 16. Rows 16..20 are then in
    // sight, so row 18 moves nothing.
    EXPECT_EQ(lb->scrollPosition(), 16) << "below: the last fully visible row";
    place(18, 1);
    EXPECT_EQ(lb->scrollPosition(), 16) << "in sight: no scroll";
    // Rows 0..29 existed, so the new one is row 30, and the top becomes 30 - 5 + 1 = 26. A scroll
    // range still counted from the old rows would stop at 25.
    lb->grid().AddRow({QStringLiteral("k30")});
    place(30, 1);
    EXPECT_EQ(lb->scrollPosition(), 26) << "an appended row";
}

// Shared columns fill what the viewport shows, whether the vertical scroll
// bar stands beside them or not: the list never has anything to scroll
// sideways, also when the editor opens on its last column.
TEST_F(GridListTest, SharedColumnsFillTheViewportBesideTheScrollBar) {
    make(kPainted, 3, 5);
    lb->setColumnWidths({60, 0, 0});
    // Columns 1 and 2 have no width of their own and divide what column 0 leaves of the viewport.
    lb->setSharedColumns({1, 2});
    const QHeaderView* heading = lb->header();
    const auto fits = [&](bool scrollBar) {
        // The scroll bar comes and goes at the next turn of the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(lb->verticalScrollBar()->isVisible(), scrollBar);
        EXPECT_EQ(heading->sectionSize(0), 60);
        // The sum of the column widths has to equal the viewport's width as it is now, with the
        // scroll bar's share already taken off; one pixel more would give the list something to
        // scroll sideways.
        EXPECT_EQ(heading->length(), lb->viewport()->width());
        EXPECT_EQ(lb->horizontalScrollBar()->maximum(), 0);
    };
    // Three rows take 48 of the 80 pixels, so no scroll bar is needed; the 20 rows made below take
    // 320 and need one.
    fits(false);
    for (int r = 3; r < 20; ++r)
        lb->grid().AddRow({QStringLiteral("k%1").arg(r)});
    fits(true);
    // The last column is the hard case: bringing an editor there into view could push the list
    // sideways.
    place(19, 2);
    lb->cursor().SecondClick = true;
    lb->DrawMe();
    ASSERT_TRUE(lb->isEditing());
    EXPECT_EQ(lb->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(lb->cellRect(19, 0).left(), 0);
    // The editor stands in row 19, which won't exist after the removal, so it is closed first.
    lb->closeCellEditor();
    lb->grid().removeRows(3, 17);
    // The columns have to widen again once the scroll bar has gone.
    fits(false);
}

TEST_F(GridListTest, KeyLabelColumnShowsTheKeysPictures) {
    GridSettings s = GridPresets::keyAssignments(KeyLabels::Normal);
    // All 34 rows are in sight at once, one for each key from 0 to 33.
    make(s, 34, 34);
    // Emptied so that no cell text can lie over the pictures compared below.
    for (int r = 0; r < 34; ++r)
        lb->setCell(r, 0, QString());
    const QImage five = lb->GetTopKeyPic(5);
    // The pictures stand one below another, 15 pixels high, so key 5 starts at 5 * 15 = 75. Images
    // in different formats compare as unequal, hence the conversion.
    EXPECT_EQ(five, res.KTop().copy(0, 75, 50, 15).convertToFormat(five.format()));
    const QImage enter = lb->GetShiftKeyPic(33);
    EXPECT_EQ(enter.size(), QSize(50, 15));
    QImage blank(50, 15, five.format());
    blank.fill(Qt::transparent);
    // An index outside 0..33 gives a fully transparent picture of the usual size, not a null
    // image.
    EXPECT_EQ(lb->GetTopKeyPic(34), blank) << "no key 34";
    EXPECT_EQ(lb->GetShiftKeyPic(-1), blank);
    EXPECT_NE(enter, blank);

    // Column 0 shows the picture, not a row colour.
    const QImage shown = lb->viewport()->grab().toImage();
    const QPoint corner = lb->cellRect(5, 0).topLeft();
    int compared = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 50; ++x)
            if (qAlpha(five.pixel(x, y)) == 255) {
                // Only opaque pixels can be compared: the others let the cell's background through
                // and differ from the picture by right.
                ++compared;
                ASSERT_EQ(shown.pixel(corner + QPoint(x, y)), five.pixel(x, y)) << x << "," << y;
            }
    // Keeps the loop from passing without having compared anything, as it would with an empty
    // picture.
    EXPECT_GT(compared, 100);

    // Changing the label type has to repaint the list by itself; the same spot of column 0 is
    // compared before and after.
    lb->setBType(KeyLabels::Shifted);
    const QImage shifted = lb->viewport()->grab().toImage();
    EXPECT_NE(shifted.copy(QRect(corner, QSize(50, 15))), shown.copy(QRect(corner, QSize(50, 15))));
}

TEST_F(GridListTest, ContextualMenuOffersTheFiveEditItems) {
    make();
    place(2, 1);
    const auto items = [&] {
        // Built anew at each call, so that the items show the state of the moment. The caller owns
        // the menu and deletes it.
        QMenu* menu = lb->ConstructContextualMenu();
        QStringList names;
        for (QAction* a : menu->actions())
            names << a->objectName() + (a->isEnabled() ? QString() : QStringLiteral(" off"));
        delete menu;
        return names;
    };
    tm.clipboard->contents = QStringLiteral("x");
    EXPECT_EQ(items(),
              (QStringList{"MEditCopy", "MEditCut", "MEditPaste", "MEditClear", "MEditSelectAll"}));
    // An empty clipboard turns Paste off, and an empty cell turns Select All off; Copy, Cut and
    // Clear need only a cell, even an empty one.
    tm.clipboard->contents.clear();
    lb->setCell(2, 1, QString());
    EXPECT_EQ(items(), (QStringList{"MEditCopy", "MEditCut", "MEditPaste off", "MEditClear",
                                    "MEditSelectAll off"}));
    // Without a row nothing is left to act on, so the five items are all off.
    lb->cursor().rowSel = -1;
    EXPECT_EQ(items(), (QStringList{"MEditCopy off", "MEditCut off", "MEditPaste off",
                                    "MEditClear off", "MEditSelectAll off"}));

    place(4, 2);
    QMenu* menu = lb->ConstructContextualMenu();
    // Copy comes first in the menu, as the lists of names above show.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("b4")) << "Copy runs the list's own command";
    delete menu;

    forget();
    // A right press is heard as a click is, yet must not move the cursor: the menu's commands act
    // on the cell chosen before.
    QTest::mousePress(lb->viewport(), Qt::RightButton, {}, lb->cellRect(7, 1).center());
    EXPECT_EQ(tm.sound->played, QStringList{QStringLiteral("Sound1")});
    EXPECT_EQ(cursor(), Cell(4, 2)) << "a contextual click leaves the cursor";
}

TEST_F(GridListTest, EditKeysRunTheListsCommandsBeforeTheMenus) {
    make();
    int menuCopies = 0;
    // Stands for a menu item with the same shortcut. The list has to claim the key before Qt hands
    // it to this action, or menuCopies would count up.
    auto* menuCopy = new QAction(lb.get());
    menuCopy->setShortcut(QKeySequence::Copy);
    QObject::connect(menuCopy, &QAction::triggered, [&] { ++menuCopies; });
    lb->addAction(menuCopy);
    lb->activateWindow();
    // Qt delivers shortcuts in the active window only, so without this wait the action could never
    // fire and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(lb.get()));
    lb->setFocus();
    place(2, 1);

    QTest::keyClick(lb.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("a2"));
    EXPECT_EQ(menuCopies, 0);

    lb->cursor().SecondClick = true;
    lb->DrawMe();
    ASSERT_TRUE(lb->cellEditor()->hasFocus());
    EXPECT_EQ(EditMenu::targetOf(lb->cellEditor()), lb.get())
        << "the editor answers through its list";
    // The editor opened with its whole text selected, so Cut takes all of "a2" and leaves the cell
    // empty.
    QTest::keyClick(lb->cellEditor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("a2")) << "the list's Cut takes the cell";
    EXPECT_EQ(lb->Cell(2, 1), QString());
    EXPECT_TRUE(lb->NeedSave());

    // With no row the list's Cut is disabled, and its key must neither empty the clipboard nor
    // replace what it holds.
    lb->cursor().rowSel = -1;
    tm.clipboard->contents = QStringLiteral("kept");
    QTest::keyClick(lb.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("kept")) << "a disabled command's key";
}

// The Edit commands reach the open cell editor by the menu, the shortcut keys
// and the contextual menu alike.
enum class Route { Menu, Key, Contextual };

TEST_F(GridListTest, EditCommandsInTheOpenEditorActOnItsTextAndSelection) {
    struct Case {
        const char* name;
        MenuId command;
        Route route;
        const char* cell;
        int selStart, selLength;  // length 0: the caret at selStart
        const char* clipboard;
        const char* cellAfter;
        const char* clipboardAfter;
        const char* selectedAfter;
    };
    // For instance, "X^2" with the caret at 1 and "Y" pasted gives "XY^2", and "STO 02" loses its
    // last three characters, the space included, to Clear. Pasting turns tabs and line ends into
    // spaces in the cell but leaves the clipboard as it was.
    const Case cases[] = {
        {"cut by the menu", MenuId::MEditCut, Route::Menu, "STO 02", 4, 2, "x", "STO ", "02", ""},
        {"cut by Ctrl+X", MenuId::MEditCut, Route::Key, "STO 02", 4, 2, "x", "STO ", "02", ""},
        {"cut from the contextual menu", MenuId::MEditCut, Route::Contextual, "STO 02", 4, 2, "x",
         "STO ", "02", ""},
        {"copy", MenuId::MEditCopy, Route::Key, "STO 02", 0, 3, "x", "STO 02", "STO", "STO"},
        {"paste at the caret", MenuId::MEditPaste, Route::Key, "X^2", 1, 0, "Y", "XY^2", "Y", ""},
        {"paste over the selection", MenuId::MEditPaste, Route::Contextual, "STO 02", 4, 2, "13",
         "STO 13", "13", ""},
        {"paste keeps the cell on one line", MenuId::MEditPaste, Route::Menu, "ab", 1, 0,
         "1\t2\r\n3", "a1 2 3b", "1\t2\r\n3", ""},
        {"clear", MenuId::MEditClear, Route::Menu, "STO 02", 3, 3, "x", "STO", "x", ""},
        {"select all", MenuId::MEditSelectAll, Route::Key, "STO 02", 1, 0, "x", "STO 02", "x",
         "STO 02"},
    };
    for (const Case& c : cases) {
        make();
        place(3, 1);
        lb->setCell(3, 1, QString::fromLatin1(c.cell));
        lb->cursor().SecondClick = true;
        lb->DrawMe();
        QLineEdit* editor = lb->cellEditor();
        ASSERT_TRUE(lb->isEditing()) << c.name;
        // The editor opens with everything selected. Setting the caret drops that selection,
        // without which a paste would replace the whole text.
        if (c.selLength > 0)
            editor->setSelection(c.selStart, c.selLength);
        else
            editor->setCursorPosition(c.selStart);
        tm.clipboard->contents = QString::fromLatin1(c.clipboard);
        // The route by key or contextual menu does nothing for a disabled command, so this is
        // asked first. An empty answer counts as a failure.
        ASSERT_TRUE(lb->enabled(c.command).value_or(false)) << c.name;
        switch (c.route) {
            case Route::Menu:
                EXPECT_TRUE(lb->handleCommand(c.command)) << c.name;
                break;
            case Route::Key: {
                // Clear has no key here: a case that sent it by this route would press nothing.
                const std::pair<MenuId, Qt::Key> keys[] = {{MenuId::MEditCut, Qt::Key_X},
                                                           {MenuId::MEditCopy, Qt::Key_C},
                                                           {MenuId::MEditPaste, Qt::Key_V},
                                                           {MenuId::MEditSelectAll, Qt::Key_A}};
                for (const auto& [command, key] : keys)
                    if (command == c.command) QTest::keyClick(editor, key, Qt::ControlModifier);
                break;
            }
            case Route::Contextual: {
                QMenu* menu = lb->ConstructContextualMenu();
                // Items are found by object name, so neither their order nor their wording
                // matters.
                for (QAction* a : menu->actions())
                    if (a->objectName() == MenuIds::name(c.command)) a->trigger();
                delete menu;
                break;
            }
        }
        // The editor pointer taken before the command is used again below, which holds only while
        // the same edit goes on.
        EXPECT_TRUE(lb->isEditing()) << c.name << ": the edit goes on";
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.cellAfter)) << c.name;
        EXPECT_EQ(lb->Cell(3, 1), QString::fromLatin1(c.cellAfter))
            << c.name << ": the cell holds what the editor shows";
        EXPECT_EQ(tm.clipboard->contents, QString::fromLatin1(c.clipboardAfter)) << c.name;
        EXPECT_EQ(editor->selectedText(), QString::fromLatin1(c.selectedAfter)) << c.name;
        // The mark depends on the text having changed, not on the command: Copy and Select All
        // leave it unset.
        EXPECT_EQ(lb->NeedSave(), QString::fromLatin1(c.cell) != QString::fromLatin1(c.cellAfter))
            << c.name;
        EXPECT_EQ(lb->Cell(2, 1), QStringLiteral("a2")) << c.name << ": other cells stay";
    }
}

TEST_F(GridListTest, TheOpenEditorEnablesWhatItsSelectionAllows) {
    make();
    place(3, 1);
    lb->cursor().SecondClick = true;
    lb->DrawMe();
    // A caret without a selection turns off Cut, Copy and Clear, although the same cell would
    // allow them with the editor closed.
    lb->cellEditor()->setCursorPosition(1);
    tm.clipboard->contents = QStringLiteral("x");
    // The fallbacks, true here and false below, are chosen so that an empty answer fails the
    // check.
    for (MenuId item : {MenuId::MEditCut, MenuId::MEditCopy, MenuId::MEditClear})
        EXPECT_FALSE(lb->enabled(item).value_or(true)) << MenuIds::name(item).toStdString();
    EXPECT_TRUE(lb->enabled(MenuId::MEditPaste).value_or(false));
    EXPECT_TRUE(lb->enabled(MenuId::MEditSelectAll).value_or(false));

    // The list must not fall back on cutting the whole cell when the editor has nothing selected.
    QTest::keyClick(lb->cellEditor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(lb->Cell(3, 1), QStringLiteral("a3")) << "Ctrl+X with nothing selected cuts nothing";
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("x"));
}

TEST_F(GridListTest, EscapeGivesTheCellBackItsText) {
    make();
    // One list for the three signals, so that their order is checked along with their number.
    std::vector<std::string> events;
    QObject::connect(lb.get(), &ExpandLB::cellEdited, [&](int r, int c) {
        events.push_back("edited " + std::to_string(r) + "," + std::to_string(c));
    });
    QObject::connect(lb.get(), &ExpandLB::cellEditCancelled, [&](int r, int c) {
        events.push_back("cancelled " + std::to_string(r) + "," + std::to_string(c));
    });
    QObject::connect(lb.get(), &ExpandLB::cellLostFocus, [&](int r, int c) {
        events.push_back("lost " + std::to_string(r) + "," + std::to_string(c));
    });
    const auto open = [&](int row) {
        place(row, 1);
        lb->cursor().SecondClick = true;
        lb->DrawMe();
        // In a lambda this assertion leaves only the lambda; the test itself goes on after a
        // failure.
        ASSERT_TRUE(lb->isEditing());
    };

    open(3);
    QTest::keyClicks(lb->cellEditor(), QStringLiteral("xy"));
    // Typing reaches the cell at once, so Escape can't just drop the editor: it has to write the
    // former text back.
    ASSERT_EQ(lb->Cell(3, 1), QStringLiteral("xy"));
    ASSERT_TRUE(lb->NeedSave());
    QTest::keyClick(lb->cellEditor(), Qt::Key_Escape);
    EXPECT_FALSE(lb->isEditing());
    EXPECT_EQ(lb->Cell(3, 1), QStringLiteral("a3"));
    EXPECT_FALSE(lb->NeedSave()) << "a cancelled edit marks nothing";
    // The cancelling is told before the editor's loss of focus, and no "edited" is told, although
    // the cell held "xy" for a time.
    EXPECT_EQ(events, (std::vector<std::string>{"cancelled 3,1", "lost 3,1"}));
    lb->DrawMe();
    EXPECT_FALSE(lb->isEditing()) << "Escape ends the edit for good";

    events.clear();
    // Set before the edit begins: Escape puts the mark back to what it was at opening, so it must
    // not simply clear it.
    lb->setNeedSave(true);
    open(4);
    QTest::keyClick(lb->cellEditor(), Qt::Key_Z);
    QTest::keyClick(lb->cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(lb->Cell(4, 1), QStringLiteral("a4"));
    EXPECT_TRUE(lb->NeedSave()) << "an earlier change stays marked";

    events.clear();
    open(5);
    QTest::keyClick(lb->cellEditor(), Qt::Key_Z);
    QTest::keyClick(lb->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(lb->Cell(5, 1), QStringLiteral("z")) << "Enter keeps what was typed";
    // The edit is told once, when it ends, not for each key.
    EXPECT_EQ(events, (std::vector<std::string>{"edited 5,1", "lost 5,1"}));

    events.clear();
    open(6);
    QTest::keyClick(lb->cellEditor(), Qt::Key_Enter);
    EXPECT_EQ(events, std::vector<std::string>{"lost 6,1"}) << "an unchanged cell is no edit";
}

// A list takes the keyboard on a click or Tab, never from the pointer
// passing over it: what the user types stays in the field they typed in.
// Ctrl+Tab gives it on.
TEST_F(GridListTest, AListTakesTheKeyboardOnAClickOrTabNeverOnHoverAndCtrlTabGivesItOn) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    // Owned by the window, unlike the fixture's lb, which this test leaves empty.
    auto* list = new ExpandLB(*tm, res, kPainted, &window);
    list->grid().setColumnCount(3);
    list->grid().AddRow({QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("b")});
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(list);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    // Keys go to whatever widget has the focus, as from a real keyboard, so a list that had taken
    // it would swallow them.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    // The pointer comes in and moves on across the list.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(list, &enter);
    for (const QPointF at : {QPointF(6, 6), QPointF(40, 12)}) {
        // No button is held, so this is mere hovering; it is sent to the viewport, which receives
        // a list's mouse events.
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cd"));
    EXPECT_EQ(field->text(), QStringLiteral("abcd"));
    EXPECT_TRUE(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(list->hasFocus()) << "Tab";
    field->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(0, 2).center());
    EXPECT_TRUE(list->hasFocus()) << "a click";

    // Its Tab moves the cursor cell; Ctrl+Tab gives the keyboard on, from
    // the list and from its open editor, whose text stays in the cell.
    QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(field->hasFocus()) << "Ctrl+Tab";
    // The cursor is still on (0, 2) from the click before, so this is the second click there and
    // opens the editor.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(0, 2).center());
    ASSERT_TRUE(list->isEditing());
    QTest::keyClicks(list->cellEditor(), QStringLiteral("z"));
    // Qt reports Shift+Tab as Key_Backtab. With two widgets in the window, forwards and backwards
    // both lead to the field.
    QTest::keyClick(list->cellEditor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(field->hasFocus()) << "Ctrl+Shift+Tab";
    EXPECT_FALSE(list->isEditing());
    // Leaving the editor this way ends the edit as Enter does, keeping the text, and not as Escape
    // does.
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("z"));
}

TEST_F(GridListTest, TheListWithTheKeyboardDrawsItsFocusRing) {
    QWidget window;
    window.resize(400, 300);
    auto* field = new QLineEdit(&window);
    auto* list = new ExpandLB(*tm, res, kPainted, &window);
    list->grid().setColumnCount(3);
    list->grid().AddRow({QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("b")});
    // Placed by hand with room on each side, since the ring lies outside the list's own area.
    list->setGeometry(20, 40, 300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRgb highlight = window.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
    // Just outside the list's edges.
    const auto ring = [&] {
        // The window is grabbed, not the list, whose own picture would not hold the ring. One
        // sample on each side has to show the highlight colour, so a ring with a missing side
        // fails.
        const QImage img = window.grab().toImage();
        const QRect g = list->geometry();
        for (const QPoint at :
             {QPoint(g.left() - 1, g.center().y()), QPoint(g.center().x(), g.top() - 2),
              QPoint(g.right() + 2, g.center().y()), QPoint(g.center().x(), g.bottom() + 1)})
            if ((img.pixel(at) & 0xFFFFFF) != highlight) return false;
        return true;
    };

    field->setFocus();
    EXPECT_FALSE(ring());
    list->setFocus();
    EXPECT_TRUE(ring());
    // Also while the keyboard is in its cell editor, and where the list moves.
    list->cursor().rowSel = list->cursor().rowStart = list->cursor().rowEnd = 0;
    // Set field by field, as place() works on the fixture's list and not on this one.
    list->cursor().colSel = list->cursor().colStart = list->cursor().colEnd = 1;
    list->cursor().SecondClick = true;
    list->DrawMe();
    ASSERT_TRUE(list->cellEditor()->hasFocus());
    list->move(30, 50);
    // ring() reads the list's position anew, so this asks for a ring that moved along, not one
    // left at (20, 40).
    EXPECT_TRUE(ring());
    field->setFocus();
    EXPECT_FALSE(ring());
    // Nor does it take a click meant for what lies under it.
    list->setFocus();
    // One pixel outside the corner lies on the ring. A click there must not reach it, and the
    // window has to be the widget found at that point.
    QTest::mouseClick(&window, Qt::LeftButton, {}, list->geometry().topLeft() - QPoint(1, 1));
    EXPECT_EQ(QApplication::widgetAt(window.mapToGlobal(list->geometry().topLeft() - QPoint(1, 1))),
              &window);
}

TEST_F(GridListTest, AssistiveTechnologySeesATableOfCellTexts) {
    make();
    lb->grid().setHeading(
        {QStringLiteral("Key"), QStringLiteral("Function"), QStringLiteral("Text")});
    click(2, 1);
    click(3, 2, Qt::ShiftModifier);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(lb.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 10);
    EXPECT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->columnDescription(1), QStringLiteral("Function"));
    // Children are numbered row by row without the heading: row 4, column 1 of three columns is
    // child 4 * 3 + 1 = 13.
    QAccessibleInterface* cell = t->cellAt(4, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("a4"));
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(table->indexOfChild(cell), 4 * 3 + 1);
    EXPECT_EQ(table->child(4 * 3 + 1), cell);
    // Rows 2 and 3 count as selected although the block covers only columns 1 and 2 of them.
    EXPECT_EQ(t->selectedRows(), (QList<int>{2, 3}));
    lb->setCell(4, 1, QStringLiteral("new"));
    // The interface fetched before the change gives the new text, so it must not hold a copy.
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("new")) << "read live";
}

// A screen reader's press of a cell is a click: the first moves the cursor
// there, a second opens the cell editor. The open editor is an editable text
// named by the cell's column and row, and what the reader writes into it is
// the cell's text, as typing is.
TEST_F(GridListTest, APressThroughTheTreeIsAClickAndTheOpenEditorANamedEditableText) {
    make();
    lb->grid().setHeading(
        {QStringLiteral("Key"), QStringLiteral("Function"), QStringLiteral("Text")});
    lb->setAccessibleName(QStringLiteral("Normal Key"));
    QList<Cell> clicked;
    QObject::connect(lb.get(), &ExpandLB::cellClicked,
                     [&](int r, int c) { clicked << Cell(r, c); });
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(lb.get())->tableInterface();
    ASSERT_NE(table, nullptr);
    doFirstAction(table->cellAt(2, 1));
    EXPECT_EQ(cursor(), Cell(2, 1));
    EXPECT_FALSE(lb->isEditing());
    // The press also has to bring the keyboard to the list, as a real click would, or the reader's
    // next keys would go elsewhere.
    EXPECT_TRUE(lb->hasFocus());
    EXPECT_EQ(clicked, QList<Cell>{Cell(2, 1)});
    EXPECT_EQ(tm.sound->played, QStringList{QStringLiteral("Sound1")});

    doFirstAction(table->cellAt(2, 1));
    ASSERT_TRUE(lb->isEditing());
    EXPECT_EQ(lb->cellEditor()->selectedText(), QStringLiteral("a2"));
    // Opening the editor fills it with the cell's text, which must not count as a change.
    EXPECT_FALSE(lb->NeedSave());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(lb->cellEditor());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Function"));
    // The row is counted from 1 for the user, so row index 2 is read as "row 3", after the list's
    // accessible name.
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("Normal Key, row 3"));
    ASSERT_NE(field->textInterface(), nullptr);
    EXPECT_EQ(field->textInterface()->text(0, 2), QStringLiteral("a2"));
    ASSERT_NE(field->editableTextInterface(), nullptr);
    // Replaces the two characters of "a2"; the change has to reach the cell and the mark by the
    // same way as typed text.
    field->editableTextInterface()->replaceText(0, 2, QStringLiteral("new"));
    EXPECT_EQ(lb->Cell(2, 1), QStringLiteral("new"));
    EXPECT_TRUE(lb->NeedSave());

    // A press elsewhere ends the edit with the text kept, as a click does.
    doFirstAction(table->cellAt(5, 2));
    EXPECT_FALSE(lb->isEditing());
    EXPECT_EQ(lb->Cell(2, 1), QStringLiteral("new"));
    EXPECT_EQ(clicked, (QList<Cell>{{2, 1}, {2, 1}, {5, 2}}));
}

// What a cell shows of its text is worked out once, not at every paint, and
// worked out anew when the text, the column's width or the list's font
// changes: the tooltip (given only to a cut text) follows each change.
TEST_F(GridListTest, ACutTextFollowsTheTextTheWidthAndTheFont) {
    make();
    const auto tip = [&] {
        // Painted at once, so that the cell's shown text is worked out for the change just made
        // before the tooltip is asked for.
        lb->viewport()->repaint();
        const QPoint at = lb->cellRect(0, 1).center();
        QHelpEvent event(QEvent::ToolTip, at, lb->viewport()->mapToGlobal(at));
        QApplication::sendEvent(lb->viewport(), &event);
        // Both are asked, because a tooltip from an earlier step might still be on the screen when
        // the list declines this request.
        const QString text = event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : "";
        QToolTip::hideText();
        return text;
    };
    const QString fits = QStringLiteral("abc");
    // Forty wide letters can't fit in 80 pixels, so this text is cut, while "abc" fits until the
    // column or the font changes.
    const QString longer = QString(40, QLatin1Char('W'));
    QFont big = lb->font();
    big.setPixelSize(lb->fontMetrics().height() * 3);
    const struct {
        const char* change;
        std::function<void()> apply;
        QString tip;
    } steps[] = {
        {"a short text", [&] { lb->setCell(0, 1, fits); }, ""},
        {"a long text", [&] { lb->setCell(0, 1, longer); }, longer},
        {"short again", [&] { lb->setCell(0, 1, fits); }, ""},
        {"a narrow column",
         [&] {
             lb->setColumnWidths({60, 12, 80});
         },
         fits},
        {"wide again",
         [&] {
             lb->setColumnWidths({60, 80, 80});
         },
         ""},
        {"a large font", [&] { lb->setFont(big); }, fits},
        {"the font before", [&] { lb->setFont(QFont()); }, ""},
    };
    // The steps build on one another: the narrow column and the large font both act on the "abc"
    // set before, and each is undone by the step that follows it.
    for (const auto& step : steps) {
        step.apply();
        EXPECT_EQ(tip(), step.tip) << step.change;
    }
}

}  // namespace
