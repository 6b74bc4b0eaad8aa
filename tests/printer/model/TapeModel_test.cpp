/*
 * Drives a tape of printed rows and the item model that shows it, and compares what the tape holds
 * with the signals a view would get. Changes go in through the tape or through the item model, and
 * a log hooked to the item model turns its signals into short strings, so both their content and
 * their order are checked. The log has to exist before the change it should record, and reading it
 * empties it. The last test runs two tapes side by side, one filled row by row as the reference
 * for the other.
 */
#include "printer/model/TapeModel.h"
#include "printer/model/TapeItemModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// What an item model told its views, one entry per signal.
class ModelLog {
  public:
    // The lambdas capture this and are tied to context_, so Qt drops the connections when that
    // object dies. Signals sent before the log was built are not in it.
    explicit ModelLog(TapeItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             log << QStringLiteral("insert %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             log << QStringLiteral("remove %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context_,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             log << QStringLiteral("change %1,%2-%3,%4")
                                        .arg(from.row())
                                        .arg(from.column())
                                        .arg(to.row())
                                        .arg(to.column());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context_,
                         [this] { log << QStringLiteral("reset"); });
        QObject::connect(&model, &TapeItemModel::currentRowMoved, &context_,
                         [this](int row) { log << QStringLiteral("current %1").arg(row); });
    }
    // Empties the log while reading it, so an expectation covers only the signals since the
    // previous take().
    QStringList take() { return std::exchange(log, {}); }

    QStringList log;

  private:
    // Declared after log and so destroyed before it: the connections are gone before the list they
    // write to.
    QObject context_;
};

// toString() turns an invalid variant into an empty string, so this cannot tell a missing cell
// from an empty one.
QString cell(const TapeItemModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

}  // namespace

// An appended row becomes the current row, and its insertion is announced before the move, so a
// view already has the row when it is told to go there.
TEST(TapeModel, TheItemModelShowsEachRowAndEachChange) {
    TapeModel tape;
    TapeItemModel model(tape);
    ModelLog log(model);
    tape.append("A", "");
    tape.append("B", "\"x\"");
    EXPECT_EQ(log.take(), QStringList({"insert 0-0", "current 0", "insert 1-1", "current 1"}));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(cell(model, 1, TapeItemModel::Left), "B");
    EXPECT_EQ(cell(model, 1, TapeItemModel::Right), "\"x\"");
    // A quoted text in the right column is left-aligned; other values right.
    const auto alignment = [&](int row, int column) {
        // The mask strips the vertical flags, which would otherwise spoil the comparison.
        return model.data(model.index(row, column), Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(1, TapeItemModel::Right), Qt::AlignLeft);
    EXPECT_EQ(alignment(0, TapeItemModel::Right), Qt::AlignRight);
    EXPECT_EQ(alignment(0, TapeItemModel::Left), Qt::AlignLeft);
    // The rows are 0 and 1, so row 2 is past the end. The variant itself is checked because cell()
    // would hide the difference.
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid());

    // A number past the end is not clamped to the last row; it leaves no current row, and the move
    // to -1 is announced.
    tape.setCurrentRow(5);
    EXPECT_EQ(tape.currentRow(), -1);
    // Replacing all rows is a reset, not a removal and an insertion, and the cursor lands on the
    // last of the new rows.
    tape.setRows({{"C", "1", false}, {"D", "2", false}, {"E", "3", false}});
    EXPECT_EQ(tape.currentRow(), 2);
    tape.clear();
    EXPECT_EQ(log.take(), QStringList({"current -1", "reset", "current 2", "reset", "current -1"}));
    EXPECT_EQ(model.rowCount(), 0);
}

// Trimming differs by route: setRows() cuts down to exactly kMaxRows, while append() on a full
// roll drops kDropRows at once and so has room for many further rows.
TEST(TapeModel, AFullRollPushesItsOldestRowsOffTheTop) {
    TapeModel tape;
    TapeModel::Rows many;
    for (int i = 0; i < TapeModel::kMaxRows + 5; ++i)
        many.push_back({QString::number(i), {}, false});
    tape.setRows(many);
    ASSERT_EQ(tape.rowCount(), TapeModel::kMaxRows);
    EXPECT_EQ(tape.rows().front().left, "5");  // the newest rows stay
    EXPECT_EQ(tape.rows().back().left, QString::number(TapeModel::kMaxRows + 4));
    // Only rows pushed out by append() count here; the five that setRows() cut do not.
    EXPECT_EQ(tape.dropped(), 0);

    // Full: the next row pushes the oldest thousand off the top at once.
    TapeItemModel model(tape);
    ModelLog log(model);
    tape.append("new", "1");
    const int drop = TapeModel::kDropRows;
    // The drop leaves rows 0 to kMaxRows - drop - 1, so the new row gets the next number: 100000 -
    // 1000 = 99000.
    const QString last = QString::number(TapeModel::kMaxRows - drop);
    EXPECT_EQ(log.take(), QStringList({QStringLiteral("remove 0-%1").arg(drop - 1),
                                       "insert " + last + "-" + last, "current " + last}));
    EXPECT_EQ(tape.rowCount(), TapeModel::kMaxRows - drop + 1);
    EXPECT_EQ(tape.rows().front().left, QString::number(5 + drop));
    EXPECT_EQ(tape.rows().back().left, "new");
    EXPECT_EQ(tape.currentRow(), tape.rowCount() - 1);
    EXPECT_EQ(tape.dropped(), drop);
    EXPECT_EQ(cell(model, tape.rowCount() - 1, TapeItemModel::Left), "new");

    // Then it fills up again a row at a time.
    for (int i = 1; i < drop; ++i)
        tape.append(QString::number(i), {});
    // The roll held kMaxRows - drop + 1 rows, so drop - 1 more fill it exactly, without a second
    // drop.
    EXPECT_EQ(tape.rowCount(), TapeModel::kMaxRows);
    EXPECT_EQ(tape.dropped(), drop);
}

// The item model was built on a reference to the tape and outlives it. It has to report a reset
// and then answer with no rows instead of reading the dead tape.
TEST(TapeModel, AViewsModelLetsGoOfATapeThatGoes) {
    auto tape = std::make_unique<TapeModel>();
    tape->append("A", "1");
    TapeItemModel model(*tape);
    ModelLog log(model);
    tape.reset();
    EXPECT_EQ(log.take(), QStringList({"reset"}));
    EXPECT_EQ(model.rowCount(), 0);
}

// The list's Edit commands write through the item model: a cell's text and
// the rows cut. Whatever is not there is refused.
TEST(TapeModel, CellsAndRowsChangeThroughTheItemModel) {
    TapeModel tape;
    for (const char* left : {"A", "B", "C", "D"})
        tape.append(left, "1.0000");
    TapeItemModel model(tape);
    ModelLog log(model);

    // The opening quote alone is enough for left alignment; no closing one is needed.
    EXPECT_TRUE(model.setData(model.index(1, TapeItemModel::Right), "\"TEXT"));
    EXPECT_TRUE(tape.rows()[1].rightLeftAligned);  // aligned as a printed row is
    EXPECT_TRUE(model.setData(model.index(1, TapeItemModel::Left), ""));
    EXPECT_TRUE(model.setData(model.index(1, TapeItemModel::Right), "2"));
    EXPECT_FALSE(tape.rows()[1].rightLeftAligned);
    // Rows run from 0 to 3, so row 4 is refused; the next call is refused for its role, as only
    // the default edit role writes.
    EXPECT_FALSE(model.setData(model.index(4, 0), "X"));
    EXPECT_FALSE(model.setData(model.index(1, 0), "X", Qt::DisplayRole));
    EXPECT_EQ(tape.rows()[1].left, "");
    EXPECT_EQ(tape.rows()[1].right, "2");
    // Each accepted write reports exactly its own cell, and the two refused ones leave no entry.
    EXPECT_EQ(log.take(), QStringList({"change 1,1-1,1", "change 1,0-1,0", "change 1,1-1,1"}));

    // The cursor row keeps its number while it names a row.
    tape.setCurrentRow(2);
    EXPECT_TRUE(model.removeRows(1, 2));
    // The cursor slips from row 2 to row 1 here, yet no "current" entry follows: removeRows() does
    // not announce that move through currentRowMoved.
    EXPECT_EQ(log.take(), QStringList({"current 2", "remove 1-2"}));
    ASSERT_EQ(tape.rowCount(), 2);
    EXPECT_EQ(tape.rows()[1].left, "D");
    EXPECT_EQ(tape.currentRow(), 1);      // past the end: the last row
    EXPECT_TRUE(model.removeRows(1, 5));  // as many as there are
    EXPECT_EQ(tape.rowCount(), 1);
    EXPECT_EQ(tape.currentRow(), 0);
    // One row is left, so row 1 is not there; a negative row and a count of zero are refused as
    // well, all without a signal.
    EXPECT_FALSE(model.removeRows(1, 1));
    EXPECT_FALSE(model.removeRows(-1, 1));
    EXPECT_FALSE(model.removeRows(0, 0));
    EXPECT_EQ(log.take(), QStringList({"remove 1-1"}));
}

// Rows appended at once (a tape file added to the tape) end as if printed one
// after another: the roll drops its oldest rows at the same points, and a view
// is told of one drop at the top and one insertion, never a reset.
TEST(TapeModel, AppendedRowsEndAsIfPrintedOneByOne) {
    // The logs below spell out row numbers for a kMaxRows of 100000 and a kDropRows of 1000, so a
    // change to either constant means working them out again.
    constexpr int kMax = TapeModel::kMaxRows;
    const struct {
        const char* name;
        int own;    // rows on the tape before
        int gone;   // rows that came first and are lost already
        int added;  // rows appended
        // Example: kMax + 1234 rows onto ten make 101244. Two drops of 1000 leave 99244, so the
        // last row is 99243, and the ten old rows are among those dropped.
        QStringList log;
    } cases[] = {
        {"three onto ten", 10, 0, 3, {"insert 10-12", "current 12"}},
        {"onto an empty tape", 0, 0, 2, {"insert 0-1", "current 1"}},
        {"filling the roll exactly", kMax - 3, 0, 3, {"insert 99997-99999", "current 99999"}},
        {"one past a full roll",
         kMax - 3,
         0,
         4,
         {"remove 0-999", "insert 98997-99000", "current 99000"}},
        {"more than the roll holds",
         10,
         0,
         kMax + 1234,
         {"remove 0-9", "insert 0-99243", "current 99243"}},
        {"after rows already lost",
         10,
         1234,
         kMax,
         {"remove 0-9", "insert 0-99243", "current 99243"}},
        {"nothing", 5, 0, 0, {}},
    };
    // The prefix tells where a row came from, so the final comparison notices a row kept from the
    // wrong group.
    const auto numbered = [](const char* prefix, int count) {
        TapeModel::Rows rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(
                {QLatin1String(prefix) + QString::number(i), QStringLiteral("1"), false});
        return rows;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference: lost rows are really printed here, whereas the bulk append() below gets
        // them only as a count that shifts the drop points.
        TapeModel printed;
        printed.setRows(numbered("t", c.own));
        for (const TapeModel::Row& row : numbered("g", c.gone))
            printed.append(row.left, row.right);
        for (const TapeModel::Row& row : numbered("n", c.added))
            printed.append(row.left, row.right);

        TapeModel tape;
        tape.setRows(numbered("t", c.own));
        TapeItemModel model(tape);
        ModelLog log(model);
        tape.append(numbered("n", c.added), c.gone);
        EXPECT_EQ(log.take(), c.log);
        ASSERT_EQ(tape.rowCount(), printed.rowCount());
        EXPECT_EQ(model.rowCount(), printed.rowCount());
        EXPECT_EQ(tape.currentRow(), printed.currentRow());
        // This form of std::equal does not check the second range's length; the row count
        // assertion above makes it valid.
        EXPECT_TRUE(std::equal(tape.rows().begin(), tape.rows().end(), printed.rows().begin(),
                               [](const TapeModel::Row& a, const TapeModel::Row& b) {
                                   return a.left == b.left && a.right == b.right;
                               }));
    }
}
