#include "memview/model/MemoryFields.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "memview/model/MemoryRows.h"
#include "support/EngineFakes.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct MemoryFieldsTest : ::testing::Test {
    TestMachine t;
    MemoryFields fields{*t};

    // The runs of rows a model reports as changed, since the last call.
    std::vector<std::pair<int, int>> changes;
    void watch(ViewerListModel& model) {
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             changes.emplace_back(a.row(), b.row());
                         });
    }
    std::vector<std::pair<int, int>> taken() { return std::exchange(changes, {}); }
};

TEST_F(MemoryFieldsTest, RowTextsAndBoldRules) {
    t->setFlag(Flags::Fix, true);  // FIX 4
    VarsCalculator& c = t->calc;
    c.Stack = {Cell::number(5), Cell::number(1), Cell::text(QStringLiteral("AB")),
               Cell::number(-2.5), Cell::zero()};
    c.MREG[1] = Cell::zero();
    c.MREG[2] = Cell::text(QStringLiteral("A") + QChar(12));
    c.MREG[3] = QStringLiteral("r") + Cell::kSep + QStringLiteral("+0.000000000E+00");
    c.MREG[5] = Cell::number(12.5);
    c.MREG[123] = Cell::number(1);
    c.AlphaReg = QStringLiteral("X") + QChar(13) + QChar(126);
    t->setFlag(7, true);
    fields.refresh();

    EXPECT_EQ(fields.alphaText(), QStringLiteral("X∆∑"));
    const struct {
        ViewerListModel& list;
        int row;
        QString text;
        bool bold;
    } cases[] = {
        {fields.stack(), 0, "T=0.0000", false},
        {fields.stack(), 1, "Z=-2.5000", false},
        {fields.stack(), 2, "Y=AB", false},
        {fields.stack(), 3, "X=1.0000", true},
        {fields.stack(), 4, "LSTX=5.0000", false},
        // A cleared register and a stored long-form zero read alike; only
        // the stored one is bold.
        {fields.registers(), 1, "01=0.0000", false},
        {fields.registers(), 3, "03=0.0000", true},
        {fields.registers(), 2, "02=Aµ", true},
        {fields.registers(), 5, "05=12.5000", true},
        {fields.registers(), 123, "123=1.0000", true},
        {fields.flags(), 7, "07= Yes", true},
        {fields.flags(), 8, "08= No", false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.list.text(k.row), k.text) << k.text.toStdString();
        EXPECT_EQ(k.list.bold(k.row), k.bold) << k.text.toStdString();
    }
    EXPECT_EQ(fields.stack().count(), 5);
    EXPECT_EQ(fields.flags().count(), 30);
    EXPECT_EQ(fields.registers().count(), 256);
}

// A refresh reports only the rows that changed (a few one by one), and
// follows SIZE with inserted or removed rows.
TEST_F(MemoryFieldsTest, RefreshReportsOnlyChangedRows) {
    fields.refresh();
    watch(fields.registers());
    watch(fields.stack());
    fields.refresh();
    EXPECT_TRUE(taken().empty());

    t->calc.MREG[5] = Cell::number(3);
    t->calc.MREG[6] = Cell::number(4);
    t->calc.MREG[9] = Cell::number(4);
    // A new cell with the same text changes nothing a view shows.
    t->calc.MREG[10] = Cell::zero();
    fields.refresh();
    EXPECT_EQ(taken(), (std::vector<std::pair<int, int>>{{5, 5}, {6, 6}, {9, 9}}));

    // Another format changes every number's text: a long run is one change.
    // Only the rows a view has read are reported (here every row); the others
    // are made in the new format when one does.
    for (ViewerListModel* list : {&fields.registers(), &fields.stack()})
        for (int r = 0; r < list->count(); ++r)
            list->text(r);
    t->setFlag(Flags::Fix, !t->flag(Flags::Fix));
    fields.refresh();
    EXPECT_EQ(taken(),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 255}}));
    // Digit grouping changes no text of numbers below a thousand.
    t->setFlag(Flags::Grouping, !t->flag(Flags::Grouping));
    fields.refresh();
    EXPECT_TRUE(taken().empty());

    int inserted = 0, removed = 0;
    QObject::connect(&fields.registers(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int a, int b) { inserted += b - a + 1; });
    QObject::connect(&fields.registers(), &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int a, int b) { removed += b - a + 1; });
    t->calc.MREG.resize(300, Cell::zero());
    fields.refresh();
    EXPECT_EQ(inserted, 44);
    EXPECT_EQ(fields.registers().text(299), "299=" + MemoryRows::valueText(*t, Cell::zero()));
    t->calc.MREG.resize(10);
    fields.refresh();
    EXPECT_EQ(removed, 290);
    EXPECT_EQ(fields.registers().count(), 10);
}

// With no reader to tell row by row, a new format makes no row at the
// refresh: every row read is told, and each is made in the format of the
// moment a view asks for it (here one set after the refresh), so that only
// the rows in sight are formatted however many were read before.
TEST_F(MemoryFieldsTest, ANewFormatWithNoReaderMakesRowsOnlyWhenAsked) {
    t->calc.MREG[5] = Cell::number(12.5);
    fields.refresh(false);
    watch(fields.registers());
    for (int r = 0; r < fields.registers().count(); ++r)
        fields.registers().text(r);
    t->setFlag(Flags::Fix, !t->flag(Flags::Fix));
    fields.refresh(false);
    EXPECT_EQ(taken(), (std::vector<std::pair<int, int>>{{0, 255}}));
    t->setFlag(Flags::Fix, !t->flag(Flags::Fix));
    EXPECT_EQ(fields.registers().text(5), "05=" + MemoryRows::valueText(*t, t->calc.MREG[5]));
}

TEST_F(MemoryFieldsTest, ModuleButtonFollowsAndRepairsTheCurrentModule) {
    auto app = std::make_shared<ModuleClass>();
    app->Name = QStringLiteral("Tools");
    t->calc.CModules.push_back(app);
    for (int bad : {5, -1}) {
        t->calc.currMod = bad;
        fields.refresh();
        EXPECT_EQ(t->calc.currMod, 0) << bad;
        EXPECT_EQ(fields.moduleValue(), 0) << bad;
        EXPECT_EQ(fields.moduleCaption(), "Program Memory") << bad;
    }
    EXPECT_EQ(fields.moduleNames(), (QStringList{"Program Memory", "Tools"}));
    t->calc.currMod = 1;
    fields.refresh();
    EXPECT_EQ(fields.moduleCaption(), "Tools");
}

TEST_F(MemoryFieldsTest, ChoosingAModuleMovesThePointerToItsTop) {
    RecordingChanges changes(*t);
    t->sim.bSound = true;
    auto empty = std::make_shared<ModuleClass>();
    auto full = std::make_shared<ModuleClass>();
    full->Prg.push_back(std::make_shared<ProgramClass>());
    t->calc.userMemory().Prg.push_back(std::make_shared<ProgramClass>());
    t->calc.CModules.push_back(empty);
    t->calc.CModules.push_back(full);
    t->calc.currMod = 0;
    t->calc.currPrg = 3;
    t->calc.currLine = 7;

    const struct {
        int row;
        bool moved;
        int mod, prg, line;
    } cases[] = {
        {0, false, 0, 3, 7},   // the current module: nothing moves
        {2, true, 2, 0, 0},    // first program, first line
        {1, true, 1, -1, -1},  // no programs: before any program
        {-1, true, 0, 0, 0},   // no row chosen counts as the first
    };
    int updates = 0;
    for (const auto& k : cases) {
        EXPECT_EQ(fields.chooseModule(k.row), k.moved) << k.row;
        EXPECT_EQ(t->calc.currMod, k.mod) << k.row;
        EXPECT_EQ(t->calc.currPrg, k.prg) << k.row;
        EXPECT_EQ(t->calc.currLine, k.line) << k.row;
        changes.flush();
        EXPECT_EQ(changes.count(Aspect::Pointer), ++updates) << k.row;
    }
    EXPECT_EQ(t.sound->played.count("Sound3"), 4);
}

}  // namespace
