#include "memview/lbProgramMemory.h"
#include "controls/EditMenu.h"
#include "core/Flags.h"
#include "face/FaceResources.h"
#include "memview/ViewerDelegate.h"
#include "memview/ViewerRowsAccessible.h"
#include "support/AccessibleEvents.h"
#include "support/ProgramMemory.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A tree showing module 1: programs A, B, C, D of two lines each, and
// `extra` more, the pointer on C's second line; sounds and speech on.
struct ProgramTreeViewTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    std::unique_ptr<lbProgramMemory> tree;

    void make(int extra = 0, int height = 240) {
        const QStringList names = {"A", "B", "C", "D"};
        for (int p = 0; p < 4 + extra; ++p)
            addProgram(*t, 1, {"LBL 01", withComment("STO 0" + QString::number(p), "note")})->Name =
                names.value(p);
        setPointer(*t, 1, 2, 1);
        t->sim.bSound = true;
        t->setFlag(Flags::Speech, true);
        tree = std::make_unique<lbProgramMemory>(*t, resources);
        tree->setRowHeight(20);
        tree->resize(200, height + 2 * tree->frameWidth());
        tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
        tree->DrawMe();
    }
    ProgramTreeModel& model() { return tree->programs(); }
    void click(const QModelIndex& index, bool twice = false) {
        const QPoint at = tree->visualRect(index).center();
        if (twice)
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList rows() {
        QStringList list;
        for (int p = 0; p < model().rowCount(); ++p) {
            const QModelIndex f = model().index(p, 0);
            list << f.data().toString();
            if (!tree->isExpanded(f)) continue;
            for (int j = 0; j < model().rowCount(f); ++j)
                list << model().index(j, 0, f).data().toString();
        }
        return list;
    }
    QString said() const {
        return t.speech->said.empty() ? QString() : t.speech->said.back().first;
    }
};

TEST_F(ProgramTreeViewTest, OnlyTheCurrentProgramIsOpen) {
    make();
    EXPECT_EQ(rows(), (QStringList{"A", "B", "C", "001 LBL 01", "002 STO 02", "D"}));
    EXPECT_EQ(tree->rowSel(), 4);
    EXPECT_EQ(tree->rowStart(), 2);
    EXPECT_EQ(tree->rowEnd(), 4);

    // A folder the user opens shows its lines until the next rebuild.
    tree->expand(model().folder(0));
    EXPECT_EQ(rows().size(), 8);
    EXPECT_EQ(tree->rowSel(), 6);
    tree->DrawMe();
    EXPECT_EQ(rows().size(), 6);

    // Closing the current folder marks the folder.
    tree->collapse(model().folder(2));
    EXPECT_EQ(tree->rowSel(), 2);
    EXPECT_EQ(tree->rowEnd(), 2);
}

TEST_F(ProgramTreeViewTest, ClicksMoveThePointerAndDoubleClicksAskForTheEditor) {
    make();
    QSignalSpy clicked(tree.get(), &lbProgramMemory::clicked);
    QSignalSpy editor(tree.get(), &lbProgramMemory::editorRequested);
    click(model().folder(0));
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(t.sound->played, QStringList{"Sound1"});
    EXPECT_EQ(tree->rowSel(), 0);
    click(model().line(2, 1));
    EXPECT_EQ(t->calc.currPrg, 2);
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(editor.count(), 0);

    click(model().folder(3), true);
    EXPECT_EQ(t->calc.currPrg, 3);
    EXPECT_EQ(editor.count(), 1);
    // Below the rows there is no program to edit.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(50, 230));
    EXPECT_EQ(editor.count(), 1);
    // The pointer moved; the calculator's display is not redrawn for it.
    EXPECT_EQ(t->calc.currMod, 1);
}

// A screen reader reads the tree as the rows it shows, folders with their
// open or closed state, and its press of a row moves the pointer as a click
// does, giving the tree the keyboard.
TEST_F(ProgramTreeViewTest,
       APressOfARowThroughTheTreeMovesThePointerAsAClickDoesAndThePointerIsTold) {
    make();
    QSignalSpy clicked(tree.get(), &lbProgramMemory::clicked);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tree.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Tree);
    const auto names = [a] {
        QStringList list;
        for (int i = 0; i < a->childCount(); ++i)
            list << a->child(i)->text(QAccessible::Name);
        return list;
    };
    EXPECT_EQ(names(), rows());
    QAccessibleInterface* c = a->child(2);
    EXPECT_EQ(c->role(), QAccessible::TreeItem);
    EXPECT_TRUE(c->state().expandable && c->state().expanded);
    EXPECT_TRUE(a->child(1)->state().collapsed);
    EXPECT_EQ(a->indexOfChild(a->child(4)), 4);

    doFirstAction(a->child(1));  // B's folder
    EXPECT_EQ(t->calc.currPrg, 1);
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_EQ(tree->rowSel(), 1);
    EXPECT_EQ(t.sound->played, QStringList{"Sound1"});
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(tree->hasFocus());
    doFirstAction(a->child(4));  // C's second line
    EXPECT_EQ(t->calc.currPrg, 2);
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(tree->rowSel(), 4);
    // The row drawn as the pointer's is told as the pointer, and only it.
    const auto pointer = [a] {
        QList<int> rows;
        for (int i = 0; i < a->childCount(); ++i)
            if (a->child(i)->text(QAccessible::Description) == "Program pointer") rows << i;
        return rows;
    };
    EXPECT_EQ(pointer(), QList<int>{4});

    // A folder the user opens shows its lines among the rows.
    tree->expand(model().folder(0));
    EXPECT_EQ(names(), rows());
    EXPECT_EQ(a->child(1)->text(QAccessible::Name), "001 LBL 01");
    doFirstAction(a->child(2));
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(pointer(), QList<int>{2});
}

// Collects what a widget repaints.
struct PaintedArea : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(ProgramTreeViewTest, TheMarkMovesWithItsIndentation) {
    make();
    // Within the open program, and to a closed one, whose folder is marked.
    for (const auto& [from, to] : {std::pair{model().line(2, 0), model().line(2, 1)},
                                   std::pair{model().line(2, 1), model().folder(0)}}) {
        click(from);
        QCoreApplication::processEvents();
        PaintedArea painted;
        tree->viewport()->installEventFilter(&painted);
        click(to);
        QCoreApplication::processEvents();
        tree->viewport()->removeEventFilter(&painted);
        // The old mark is cleared and the new one drawn from the left edge,
        // over the indentation in front of the row.
        for (const QModelIndex& row : {from, to}) {
            const QRect r = tree->visualRect(row);
            EXPECT_TRUE(painted.region.contains(QPoint(0, r.center().y())))
                << row.data().toString().toStdString();
        }
    }
}

// A line wider than the tree is not cut off unseen: it ends in "…" inside
// the row, and the pointer over it shows the whole line. A line that fits
// shows no tooltip.
TEST_F(ProgramTreeViewTest, ALongLineEndsInAnEllipsisAndShowsWholeUnderThePointer) {
    const QString wide = "\"" + QString(40, 'M') + "\"";
    make();
    t->calc.CModules[1]->Prg[2]->Listing[1] = wide;
    tree->DrawMe();
    const QModelIndex row = model().line(2, 1);
    ASSERT_EQ(row.data().toString(), "002 " + wide);
    const QRect r = tree->visualRect(row);
    ASSERT_LE(r.right(), tree->viewport()->width());

    // No text in the margin at the row's end: the glyphs stop before it.
    const QImage shot = tree->viewport()->grab().toImage();
    const int right = std::min(r.right(), tree->viewport()->width() - 1);
    for (int x = right - ViewerDelegate::kTextMargin + 1; x <= right; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            ASSERT_GT(qGray(shot.pixel(x, y)), 60) << x << "," << y;

    const auto tipAt = [this](const QModelIndex& index) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at = tree->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(row), "002 " + wide);
    EXPECT_EQ(tipAt(model().line(2, 0)), "");
    QToolTip::hideText();
}

TEST_F(ProgramTreeViewTest, TheMarkedRowStaysInView) {
    make(30, 200);  // ten rows in sight
    ASSERT_EQ(tree->visibleRows(), 10);
    setPointer(*t, 1, 20, 0);
    tree->DrawMe();
    // Row 21 (program 20's first line) with two rows below it.
    EXPECT_EQ(tree->rowSel(), 21);
    EXPECT_EQ(tree->scrollPosition(), 21 - 10 + 3);
    setPointer(*t, 1, 5, -1);
    tree->DrawMe();
    EXPECT_EQ(tree->rowSel(), 5);
    EXPECT_EQ(tree->scrollPosition(), 4);
    setPointer(*t, 1, -1, -1);
    tree->DrawMe();
    EXPECT_EQ(tree->scrollPosition(), 0);
}

TEST_F(ProgramTreeViewTest, DropsReorderAndOpenTheMovedProgram) {
    make();
    EXPECT_TRUE(tree->dropOn("P0", model().folder(1)));
    EXPECT_EQ(rows(), (QStringList{"B", "A", "001 LBL 01", "002 STO 00", "C", "D"}));
    EXPECT_EQ(t->calc.currPrg, 1);
    EXPECT_TRUE(t->calc.CModules[1]->NeedSave);
    // Below the last row: to the end.
    EXPECT_TRUE(tree->dropOn("P0L1", QModelIndex()));
    EXPECT_EQ(rows().first(), "A");
    EXPECT_EQ(rows().last(), "002 STO 01");
    EXPECT_FALSE(tree->dropOn("", model().folder(1)));
    EXPECT_EQ(t.beep->count, 1);
}

TEST_F(ProgramTreeViewTest, EditItemsCopyTheCurrentProgram) {
    make();
    for (MenuId name : {EditMenu::kCopy, EditMenu::kSelectAll, EditMenu::kCut})
        EXPECT_EQ(tree->enabled(name), true);
    // Paste moves a program cut, and takes no text.
    t.clipboard->contents = "text";
    for (MenuId name : {EditMenu::kPaste, EditMenu::kClear})
        EXPECT_EQ(tree->enabled(name), false);

    tree->setFocus();
    QTest::keyClick(tree.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.clipboard->contents, "C\n001 LBL 01\n002 STO 02");
    EXPECT_EQ(said(), "Copy Selection to Clipboard");
    // The folder closed: its name alone.
    tree->collapse(model().folder(2));
    tree->MEditCopy_Action();
    EXPECT_EQ(t.clipboard->contents, "C");

    EXPECT_TRUE(tree->MEditSelectAll_Action());
    EXPECT_EQ(said(), "Select all text");
    EXPECT_EQ(rows().size(), 6);

    // The contextual menu: Show Editor, then the Edit items.
    QAction editor("Show Editor");
    editor.setObjectName("MPrgEditor");
    tree->setEditorItem(&editor);
    QMenu* menu = tree->ConstructContextualMenu();
    QStringList names;
    for (const QAction* a : menu->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"MPrgEditor", "MEditCopy", "MEditCut", "MEditPaste", "MEditClear",
                                  "MEditSelectAll"}));
    delete menu;
}

// Cut and Paste move a program from the keyboard as a drag moves it: Cut
// takes the program of the row the keyboard is on, whose folder then reads
// as selected, Paste drops it on the program of the row the keyboard is on
// then, and the keyboard follows it there. Escape lets go of a program cut.
TEST_F(ProgramTreeViewTest, AProgramMovesByTheKeyboardAsByADrag) {
    make();
    QApplication::setActiveWindow(tree.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tree.get()));
    tree->setFocus();
    AccessibleEvents heard;
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(tree.get())->tableInterface();
    ASSERT_NE(table, nullptr);
    const auto names = [&] {
        QString order;
        for (const ProgramPtr& p : t->calc.CModules[1]->Prg)
            order += p->Name;
        return order;
    };
    // Home, then Down to the row, as the tree shows its rows at the time.
    const auto goTo = [&](const QString& program) {
        QTest::keyClick(tree.get(), Qt::Key_Home);
        while (tree->currentIndex().data().toString() != program) {
            const QModelIndex before = tree->currentIndex();
            QTest::keyClick(tree.get(), Qt::Key_Down);
            ASSERT_NE(tree->currentIndex(), before) << program.toStdString();
        }
    };
    const struct {
        const char* cut;
        const char* onto;
        const char* order;
        int current;
    } cases[] = {
        {"D", "A", "DABC", 0},                         // up: before the program
        {"D", "B", "ADBC", 1}, {"A", "B", "BACD", 1},  // down: after it
        {"B", "D", "ACDB", 3}, {"C", "C", "ABCD", 2},  // onto itself: it stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cut) + " onto " + c.onto);
        auto& programs = t->calc.CModules[1]->Prg;
        std::sort(programs.begin(), programs.end(),
                  [](const ProgramPtr& a, const ProgramPtr& b) { return a->Name < b->Name; });
        t->calc.CModules[1]->NeedSave = false;
        setPointer(*t, 1, 2, 1);
        tree->DrawMe();
        heard.clear();

        goTo(c.cut);
        QTest::keyClick(tree.get(), Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(said(), "Cut Selection to Clipboard");
        EXPECT_EQ(t.clipboard->contents.section('\n', 0, 0), c.cut);
        const int cutRow = ViewerRowsAccessible::rowOf(*tree, tree->currentIndex());
        EXPECT_EQ(table->selectedRows(), QList<int>{cutRow});
        EXPECT_TRUE(table->cellAt(cutRow, 0)->state().selected);
        ASSERT_EQ(heard.under(tree.get(), QAccessible::SelectionAdd).size(), 1u);
        EXPECT_EQ(heard.under(tree.get(), QAccessible::SelectionAdd).front().name, c.cut);
        EXPECT_TRUE(heard.under(tree.get(), QAccessible::SelectionAdd).front().selected);
        EXPECT_EQ(names(), "ABCD");  // nothing moves before the paste

        goTo(c.onto);
        QTest::keyClick(tree.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(said(), "Paste");
        EXPECT_EQ(names(), c.order);
        EXPECT_EQ(t->calc.currPrg, c.current);
        EXPECT_EQ(t->calc.CModules[1]->NeedSave, QString(c.order) != "ABCD");
        EXPECT_TRUE(table->selectedRows().isEmpty());
        // The reader hears the row let go of, as not selected.
        const auto letGo = heard.under(tree.get(), QAccessible::SelectionRemove);
        ASSERT_EQ(letGo.size(), 1u);
        EXPECT_EQ(letGo.front().name, c.cut);
        EXPECT_FALSE(letGo.front().selected);
        // The keyboard is on the moved program's name.
        EXPECT_EQ(tree->currentIndex(), model().folder(c.current));
        EXPECT_EQ(tree->enabled(EditMenu::kPaste), false);
    }

    // The current program moved keeps its rows, lines and all, with their
    // objects: none goes and comes again.
    setPointer(*t, 1, 2, 1);
    tree->DrawMe();
    goTo("C");
    QTest::keyClick(tree.get(), Qt::Key_X, Qt::ControlModifier);
    goTo("A");
    QSignalSpy removed(&model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model(), &QAbstractItemModel::modelReset);
    QTest::keyClick(tree.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(names(), "CABD");
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(rows().mid(0, 3), (QStringList{"C", "001 LBL 01", "002 STO 02"}));
    // So does it when memory put the programs in another order before the
    // tree followed (the pointer with its program).
    std::swap(t->calc.CModules[1]->Prg[0], t->calc.CModules[1]->Prg[1]);
    t->calc.currPrg = 1;
    tree->DrawMe();
    EXPECT_EQ(names(), "ACBD");
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(rows().mid(1, 3), (QStringList{"C", "001 LBL 01", "002 STO 02"}));
    std::swap(t->calc.CModules[1]->Prg[0], t->calc.CModules[1]->Prg[1]);
    t->calc.currPrg = 0;
    tree->DrawMe();

    // Escape lets go: Paste then does nothing.
    goTo("A");
    QTest::keyClick(tree.get(), Qt::Key_X, Qt::ControlModifier);
    heard.clear();
    QTest::keyClick(tree.get(), Qt::Key_Escape);
    EXPECT_TRUE(table->selectedRows().isEmpty());
    ASSERT_EQ(heard.under(tree.get(), QAccessible::SelectionRemove).size(), 1u);
    EXPECT_FALSE(heard.under(tree.get(), QAccessible::SelectionRemove).front().selected);
    goTo("C");
    QTest::keyClick(tree.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(names(), "CABD");
}

TEST_F(ProgramTreeViewTest, AnEmptyTreeDisablesTheEditItems) {
    make();
    t->calc.CModules.push_back(std::make_shared<ModuleClass>());
    setPointer(*t, 2, -1, -1);
    tree->DrawMe();
    EXPECT_EQ(model().rowCount(), 0);
    for (MenuId name : {EditMenu::kCut, EditMenu::kCopy, EditMenu::kPaste, EditMenu::kClear,
                        EditMenu::kSelectAll})
        EXPECT_EQ(tree->enabled(name), false);
    tree->MEditCopy_Action();
    EXPECT_EQ(said(), "Select cell to Copy");
    tree->MEditSelectAll_Action();
    EXPECT_EQ(said(), "Select a cell");
}

TEST_F(ProgramTreeViewTest, AModuleIndexOutOfRangeIsHarmless) {
    make();
    for (int mod : {-1, 9}) {
        setPointer(*t, mod, 2, 1);
        tree->DrawMe();
        EXPECT_EQ(model().rowCount(), 0) << mod;
        tree->MEditCopy_Action();
        EXPECT_FALSE(tree->dropOn("P0", QModelIndex())) << mod;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(50, 10));
    }
}

}  // namespace
