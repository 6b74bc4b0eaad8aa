#include "memview/model/ProgramTreeModel.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

using Mark = ProgramTreeModel::Mark;

// Four programs A, B, C, D in module 1 (C with three lines), the pointer on
// C's second line.
struct ProgramTreeTest : ::testing::Test {
    TestMachine t;
    ProgramTreeModel tree{*t};

    void SetUp() override {
        t->calc.CModules.resize(1);
        for (const char* name : {"A", "B", "C", "D"}) {
            const QStringList lines =
                QString::fromLatin1(name) == "C"
                    ? QStringList{"LBL\"C\"", withComment("STO 01", "keep"), "RTN"}
                    : QStringList{QStringLiteral("LBL 0%1").arg(name)};
            addProgram(*t, 1, lines)->Name = QString::fromLatin1(name);
        }
        setPointer(*t, 1, 2, 1);
        tree.refresh();
    }
    ModuleClass& module() { return *t->calc.CModules[1]; }
    QString names() {
        QString s;
        for (const ProgramPtr& p : module().Prg)
            s += p->Name;
        return s;
    }
    // Opens a folder as a view does when the user opens it.
    void open(int p) { tree.fetchMore(tree.folder(p)); }
    Mark mark(const QModelIndex& i) { return Mark(i.data(ProgramTreeModel::MarkRole).toInt()); }
};

TEST_F(ProgramTreeTest, RowsTextsTagsAndMarks) {
    module().Prg[1]->Name.clear();
    module().Prg[2]->Listing.append(QString(QChar(12)) + "X" + QChar(126));
    tree.refresh();
    open(2);
    ASSERT_EQ(tree.rowCount(), 4);
    const struct {
        QModelIndex index;
        const char* text;
        const char* tag;
        bool bold;
        Mark mark;
    } cases[] = {
        {tree.folder(0), "A", "P0", true, Mark::None},
        {tree.folder(1), "Program 1", "P1", true, Mark::None},  // no name
        {tree.folder(2), "C", "P2", true, Mark::Block},
        {tree.line(2, 0), "001 LBL\"C\"", "P2L0", false, Mark::Block},
        {tree.line(2, 1), "002 STO 01", "P2L1", false, Mark::Marked},  // no comment
        {tree.line(2, 3), "004 µX∑", "P2L3", false, Mark::Block},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.index.data().toString(), QString::fromUtf8(k.text)) << k.tag;
        EXPECT_EQ(tree.tag(k.index), k.tag) << k.tag;
        EXPECT_EQ(k.index.data(ProgramTreeModel::BoldRole).toBool(), k.bold) << k.tag;
        EXPECT_EQ(mark(k.index), k.mark) << k.tag;
    }
    EXPECT_EQ(tree.rowStart(), 2);
    EXPECT_EQ(tree.rowSel(), 4);
    EXPECT_EQ(tree.rowEnd(), 6);
    EXPECT_EQ(tree.visualCount(), 8);
    EXPECT_EQ(tree.visualRow(tree.folder(3)), 7);

    // Another open folder keeps its plain colours, outside the block.
    open(0);
    EXPECT_EQ(mark(tree.line(0, 0)), Mark::None);
    EXPECT_EQ(tree.rowSel(), 5);

    // Closing the current folder makes the folder the block and the mark.
    tree.unload(2);
    EXPECT_EQ(mark(tree.folder(2)), Mark::Marked);
    EXPECT_EQ(tree.rowStart(), 3);
    EXPECT_EQ(tree.rowSel(), 3);
    EXPECT_EQ(tree.rowEnd(), 3);
}

TEST_F(ProgramTreeTest, LineNumbersHaveAtLeastThreeDigits) {
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << "CLX";
    module().Prg[0]->Listing = lines;
    open(0);
    EXPECT_EQ(tree.line(0, 0).data().toString(), "001 CLX");
    EXPECT_EQ(tree.line(0, 999).data().toString(), "1000 CLX");
}

// A number line shows the radix of the moment, as PRGM mode shows it: CF 28
// keyed while the viewer stands open turns 3.5 into 3,5 at its next
// refresh, and the view is told which rows changed.
TEST_F(ProgramTreeTest, NumberLinesShowTheRadixOfTheMoment) {
    using namespace Key;
    module().Prg[2]->Listing = {"LBL\"C\"", "12", "3.5", ".5", "-1,25E-3", "STO 01"};
    tree.refresh();
    open(2);
    const auto rows = [&] {
        QStringList texts;
        for (int j = 1; j < 5; ++j)
            texts << tree.line(2, j).data().toString();
        return texts;
    };
    EXPECT_EQ(rows(), QStringList({"002 12", "003 3.5", "004 0.5", "005 -1.25E-3"}));
    int changed = 0;
    QObject::connect(&tree, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    press(*t, {Shift, 53, D2, D8});  // CF 28
    ASSERT_FALSE(t->flag(Flags::DecimalPoint));
    tree.refresh();
    EXPECT_EQ(rows(), QStringList({"002 12", "003 3,5", "004 0,5", "005 -1,25E-3"}));
    EXPECT_GT(changed, 0);
    EXPECT_EQ(tree.line(2, 5).data().toString(), "006 STO 01");
    // The lines are kept as they were.
    EXPECT_EQ(module().Prg[2]->Listing.value(2), "3.5");
}

TEST_F(ProgramTreeTest, TagsReadBack) {
    EXPECT_EQ(ProgramTreeModel::tagOf(3, 5), "P3L5");
    EXPECT_EQ(ProgramTreeModel::programOfTag(u"P3L5"), 3);
    EXPECT_EQ(ProgramTreeModel::lineOfTag(u"P3L5"), 5);
    EXPECT_EQ(ProgramTreeModel::programOfTag(u"P12"), 12);
    EXPECT_EQ(ProgramTreeModel::lineOfTag(u"P12"), -1);
    EXPECT_EQ(ProgramTreeModel::programOfTag(u""), -1);
}

TEST_F(ProgramTreeTest, ClicksMoveThePointerInTheModule) {
    open(2);
    tree.click(tree.folder(0));
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_EQ(t->calc.currLine, 0);  // a folder: its first line
    EXPECT_EQ(mark(tree.folder(0)), Mark::Marked);
    EXPECT_EQ(mark(tree.line(2, 1)), Mark::None);
    tree.click(tree.line(2, 2));
    EXPECT_EQ(t->calc.currMod, 1);
    EXPECT_EQ(t->calc.currPrg, 2);
    EXPECT_EQ(t->calc.currLine, 2);
    EXPECT_EQ(mark(tree.line(2, 2)), Mark::Marked);
}

TEST_F(ProgramTreeTest, NoProgramNoMark) {
    // A module without programs: an empty tree.
    t->calc.CModules.push_back(std::make_shared<ModuleClass>());
    setPointer(*t, 2, -1, -1);
    tree.refresh();
    EXPECT_EQ(tree.rowCount(), 0);
    EXPECT_EQ(tree.rowSel(), -1);
    EXPECT_EQ(tree.rowStart(), -1);
    EXPECT_EQ(tree.rowEnd(), -1);
    EXPECT_EQ(tree.blockText(), "");

    // A program index outside the module opens and marks nothing, and is
    // left as it is.
    for (int prg : {-1, 4, 99}) {
        setPointer(*t, 1, prg, 0);
        tree.refresh();
        EXPECT_EQ(tree.rowCount(), 4) << prg;
        EXPECT_EQ(tree.currentProgram(), -1) << prg;
        EXPECT_EQ(tree.rowSel(), -1) << prg;
        EXPECT_EQ(t->calc.currPrg, prg);
    }
}

TEST_F(ProgramTreeTest, AModuleIndexOutOfRangeShowsNothing) {
    for (int mod : {-1, 7}) {
        setPointer(*t, mod, 0, 0);
        tree.refresh();
        EXPECT_EQ(tree.module(), nullptr) << mod;
        EXPECT_EQ(tree.rowCount(), 0) << mod;
        tree.click(QModelIndex());
        EXPECT_FALSE(tree.dropProgram(u"P0", 2)) << mod;
        EXPECT_EQ(names(), "ABCD");
    }
}

TEST_F(ProgramTreeTest, DropsReorderThePrograms) {
    const struct {
        const char* drag;
        int target;
        const char* order;
        int current;
    } cases[] = {
        {"P3", 0, "DABC", 0},    // up: before the target
        {"P0", 1, "BACD", 1},    // down: after the target
        {"P1", 3, "ACDB", 3},    // onto the last: the last
        {"P2", 2, "ABCD", 2},    // onto itself: stays, becomes current
        {"P0", 2, "BCAD", 2},    // onto the next-to-last: after it too
        {"P2L1", 0, "CABD", 0},  // a line drags its program
        {"P1", -1, "ACDB", 3},   // below the last row: to the end
        {"P9", 1, "ABCD", 2},    // no such program: nothing
    };
    for (const auto& k : cases) {
        SetUp();
        module().NeedSave = false;
        t->calc.currPrg = 2;
        t->calc.currLine = 1;
        tree.refresh();
        EXPECT_TRUE(tree.dropProgram(QString::fromLatin1(k.drag), k.target)) << k.drag;
        EXPECT_EQ(names(), k.order) << k.drag << " " << k.target;
        EXPECT_EQ(t->calc.currPrg, k.current) << k.drag << " " << k.target;
        EXPECT_EQ(t->calc.currLine, 1);
        // An application module whose order changed needs saving.
        EXPECT_EQ(module().NeedSave, QString::fromLatin1(k.order) != "ABCD") << k.drag;
        // The tree shows the new order.
        EXPECT_EQ(tree.folder(k.current).data().toString(), names().mid(k.current, 1));
    }
}

TEST_F(ProgramTreeTest, ReorderingTheUserMemoryMarksNothing) {
    addProgram(*t, 0, {"CLX"})->Name = "U";
    addProgram(*t, 0, {"CLX"})->Name = "V";
    setPointer(*t, 0, 0, 0);
    tree.refresh();
    EXPECT_TRUE(tree.dropProgram(u"P1", 0));
    EXPECT_EQ(t->calc.userMemory().Prg[0]->Name, "V");
    EXPECT_FALSE(t->calc.userMemory().NeedSave);
}

TEST_F(ProgramTreeTest, ADropWithoutADraggedRowIsRefused) {
    t->sim.bSound = true;
    EXPECT_FALSE(tree.dropProgram(u"", 1));
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(t.sound->played, QStringList{"Sound3"});
    EXPECT_EQ(names(), "ABCD");
}

TEST_F(ProgramTreeTest, BlockTextIsTheCurrentProgramAsShown) {
    EXPECT_EQ(tree.blockText(), "C");
    open(2);
    EXPECT_EQ(tree.blockText(), "C\n001 LBL\"C\"\n002 STO 01\n003 RTN");
}

// A refresh reports changed lines and names as changed rows, and added or
// removed lines as such; only new records reset the model.
TEST_F(ProgramTreeTest, RefreshFollowsProgramMemoryWithoutAReset) {
    open(2);
    int resets = 0, inserted = 0, removed = 0;
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&tree, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&tree, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int a, int b) { inserted += b - a + 1; });
    QObject::connect(&tree, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int a, int b) { removed += b - a + 1; });
    QObject::connect(&tree, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                         if (roles.contains(Qt::DisplayRole))
                             changed.emplace_back(a.row(), b.row());
                     });
    tree.refresh();
    EXPECT_TRUE(changed.empty());

    ProgramClass& c = *module().Prg[2];
    c.Listing[2] = "STOP";
    c.Listing.append("END");
    module().Prg[0]->Name = "A2";
    tree.refresh();
    EXPECT_EQ(tree.line(2, 2).data().toString(), "003 STOP");
    EXPECT_EQ(tree.line(2, 3).data().toString(), "004 END");
    EXPECT_EQ(tree.folder(0).data().toString(), "A2");
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{0, 0}, {2, 2}}));
    EXPECT_EQ(inserted, 1);

    c.Listing.removeFirst();
    tree.refresh();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(tree.line(2, 0).data().toString(), "001 STO 01");
    EXPECT_EQ(resets, 0);

    // The same programs in another order: the rows go with their programs,
    // the open folder's lines with it, and an unnamed program's name follows
    // its new place.
    module().Prg[1]->Name.clear();
    tree.refresh();
    const QPersistentModelIndex a(tree.folder(0)), unnamed(tree.folder(1)), line(tree.line(2, 0));
    int layouts = 0;
    QObject::connect(&tree, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    std::swap(module().Prg[0], module().Prg[2]);
    std::swap(module().Prg[1], module().Prg[3]);
    tree.refresh();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(a.row(), 2);
    EXPECT_EQ(a.data().toString(), "A2");
    EXPECT_EQ(unnamed.row(), 3);
    EXPECT_EQ(unnamed.data().toString(), "Program 3");
    EXPECT_EQ(line.parent(), tree.folder(0));
    EXPECT_EQ(line.data().toString(), "001 STO 01");
    EXPECT_TRUE(tree.isLoaded(0));
    EXPECT_FALSE(tree.isLoaded(2));

    module().Prg.push_back(std::make_shared<ProgramClass>());
    tree.refresh();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(tree.rowCount(), 5);
}

TEST_F(ProgramTreeTest, ScrollKeepsTheMarkedRowInView) {
    const struct {
        int top, visible, sel, first;
    } cases[] = {
        {0, 10, 9, 2},  // in the last two rows: two rows show below it
        {0, 10, 0, 0}, {0, 10, -1, 0}, {5, 10, 5, 4},  // at the top: one row above it
        {5, 10, 3, 2}, {5, 10, 9, 5},  {5, 10, 13, 6}, {0, 2, 1, 2},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ProgramTreeModel::scrollFor(k.top, k.visible, k.sel), k.first)
            << k.top << " " << k.visible << " " << k.sel;
}

}  // namespace
