/*
 * Checks the list's table model on its own, then the list working on a model supplied by its host.
 * The first tests fill a GridModel through its row and cell calls and read it back directly,
 * through item roles and through the signals that views listen to. The last one drives cut and
 * paste through the list's cursor and the test machine's clipboard.
 */
#include "controls/GridModel.h"
#include "controls/ExpandLB.h"
#include "face/FaceResources.h"
#include "support/TestMachine.h"

#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// Rows may be given fewer cells than the model has columns; the rest read as empty. Access outside
// the table is harmless in both directions.
TEST(GridModel, RowsKeepTheirCellsAndMarks) {
    GridModel g(3);
    g.AddRow({QStringLiteral("01"), QStringLiteral("LBL \"A\""), QStringLiteral("start")});
    g.AddRow({QStringLiteral("03")});
    g.InsertRow(1, {QStringLiteral("02"), QStringLiteral("STO 01")});
    ASSERT_EQ(g.ListCount(), 3);
    EXPECT_EQ(g.LastIndex(), 2);
    EXPECT_EQ(g.Cell(1, 1), QStringLiteral("STO 01"));
    EXPECT_EQ(g.Cell(2, 0), QStringLiteral("03"));
    EXPECT_EQ(g.Cell(2, 2), QString()) << "missing cells are empty";
    EXPECT_EQ(g.Cell(7, 0), QString()) << "out of range reads empty";
    g.setCell(7, 0, QStringLiteral("x"));
    EXPECT_EQ(g.ListCount(), 3) << "and ignores writes";

    // A cell's own alignment wins over its column's, so row 0 reads left and row 1 right. The role
    // adds vertical centring to both.
    g.setColumnAlignment(0, Qt::AlignRight);
    g.setCellAlignment(0, 0, Qt::AlignLeft);
    g.setCellBold(1, 1, true);
    g.setCellItalic(1, 2, true);
    g.setCellTag(2, 0, QStringLiteral("tag"));
    auto role = [&](int r, int c, int role) { return g.index(r, c).data(role); };
    EXPECT_EQ(role(0, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(role(1, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_TRUE(role(1, 1, GridModel::BoldRole).toBool());
    EXPECT_TRUE(role(1, 2, GridModel::ItalicRole).toBool());
    EXPECT_EQ(role(2, 0, GridModel::TagRole).toString(), QStringLiteral("tag"));

    g.RemoveRow(0);
    EXPECT_EQ(g.Cell(0, 1), QStringLiteral("STO 01"));
    EXPECT_TRUE(g.CellBold(0, 1)) << "marks move with their row";
    g.setHeading({QStringLiteral("Line#"), QStringLiteral("Code")});
    EXPECT_EQ(g.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Code"));
    g.DeleteAllRows();
    EXPECT_EQ(g.ListCount(), 0);
}

TEST(GridModel, AppendingTellsViewsOfOneRow) {
    GridModel g(2);
    QSignalSpy inserted(&g, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&g, &QAbstractItemModel::modelReset);
    g.AddRow({QStringLiteral("a")});
    g.AddRow({QStringLiteral("b")});
    ASSERT_EQ(inserted.size(), 2);
    // The second argument of rowsInserted is the first new row, so the second append must report
    // index 1. A reset instead would make attached views drop their selection and current item.
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 1);
    EXPECT_EQ(reset.size(), 0);
}

// A host may show its own table model; the list edits it through the
// model's own operations.
TEST(GridModel, TheListWorksOnAHostsModel) {
    TestMachine tm;
    FaceResources res;
    // Declared before the list so that it outlives it; the list only borrows the model.
    QStandardItemModel rows(5, 2);
    for (int r = 0; r < 5; ++r) {
        rows.setItem(r, 0, new QStandardItem(QStringLiteral("L%1").arg(r)));
        rows.setItem(r, 1, new QStandardItem(QStringLiteral("R%1").arg(r)));
    }
    ExpandLB list(*tm, res, GridPresets::paperTape);
    list.setModel(&rows);
    EXPECT_EQ(list.ListCount(), 5);
    GridCursor& c = list.cursor();
    // The block covers rows 1 and 2 but only column 1, to show that the cut still takes column 0
    // as well.
    c.rowSel = c.rowStart = 1;
    c.rowEnd = 2;
    c.colSel = c.colStart = c.colEnd = 1;
    list.DrawMe();
    list.MEditCut_Action();
    // The tape's rows go whole, wherever the block stood in them.
    EXPECT_EQ(tm.clipboard->contents, QStringLiteral("L1\tR1\nL2\tR2"));
    // Five rows less the two cut leaves three, and the former row 3 has moved up to row 1.
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.item(1, 0)->text(), QStringLiteral("L3"));

    // The paste goes into the cursor's cell, still (1, 1), and so replaces the text of that one
    // cell in the host's model.
    tm.clipboard->contents = QStringLiteral("new");
    list.MEditPaste_Action();
    EXPECT_EQ(rows.item(1, 1)->text(), QStringLiteral("new"));
    // Passing null returns the list to its own built-in grid rather than leaving it without a
    // model.
    list.setModel(nullptr);
    EXPECT_EQ(list.model(), &list.grid());
}

}  // namespace
