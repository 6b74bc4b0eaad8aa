#include "memview/WMemory.h"
#include "controls/CaptionFit.h"
#include "controls/CustomBevel.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "face/FaceResources.h"
#include "memview/AlphaField.h"
#include "memview/ViewerDelegate.h"
#include "memview/ViewerList.h"
#include "memview/lbProgramMemory.h"
#include "memview/model/ProgramTreeModel.h"
#include "support/AccessibleEvents.h"
#include "support/AccessibleWalk.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>

namespace {

// A viewer on a machine with recording services, sounds and speech on.
struct WMemoryTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    QPointer<WMemory> w;

    void SetUp() override {
        t->sim.bSound = true;
        t->setFlag(Flags::Speech, true);
    }
    void TearDown() override { delete w.data(); }
    WMemory& open() {
        w = new WMemory(*t, t.settings, resources);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.data()));
        w->ShowFields();
        return *w;
    }
    static void clickRow(ViewerList* list, int row) {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QRect r = list->visualRect(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    QString said() const {
        return t.speech->said.empty() ? QString() : t.speech->said.back().first;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The first opening, with no size kept, at the smallest size, 350 x 250,
// whatever the fonts need. The default place is the window's, not kept as
// the user's: the next opening comes there again.
TEST_F(WMemoryTest, FirstOpeningAtTheDefaultPlaceAndSize) {
    for (const int pixels : {10, 12}) {
        SCOPED_TRACE(pixels);
        t.settings.FontSize = pixels;
        t.settings.WCoord = {};
        open();
        EXPECT_EQ(w->geometry(), QRect(50, 50, 350, 250));
        EXPECT_EQ(w->minimumSize(), QSize(350, 250));
        delete w.data();
    }
    open();
    EXPECT_EQ(w->windowTitle(), "qxztk Memory Registers");
    EXPECT_TRUE(t.settings.bMemView);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(t.settings.WCoord[2], 0);
    EXPECT_EQ(t.settings.WCoord[3], 0);
    // The stored size is the window's, and what the font needs at the least.
    EXPECT_EQ(t.settings.WCoord[4], std::max(w->width(), w->storedMinimum().width()));
    EXPECT_EQ(t.settings.WCoord[5], std::max(w->height(), w->storedMinimum().height()));
    EXPECT_GE(t.settings.WCoord[4], 350);
    EXPECT_GE(t.settings.WCoord[5], 250);
}

// A corner off every screen (kept from another screen) opens the window at
// the default place, and stays the user's place.
TEST_F(WMemoryTest, SavedGeometryIsRestoredAndAnOffScreenCornerOpensAtTheDefault) {
    t.settings.WCoord = {0, 0, 120, 90, 700, 520};
    open();
    EXPECT_EQ(w->geometry(), QRect(120, 90, 700, 520));
    delete w.data();

    t.settings.WCoord = {0, 0, 30000, 90, 700, 520};
    open();
    EXPECT_EQ(w->geometry().topLeft(), QPoint(50, 50));
    EXPECT_EQ(t.settings.WCoord[2], 30000);
    EXPECT_EQ(t.settings.WCoord[3], 90);

    // Moves and sizes are stored at once; a size below what the font needs
    // keeps the window but stores the least size.
    // (Places are those of the content, inside the window's frame.)
    w->setGeometry(QRect(QPoint(80, 70), w->size()));
    EXPECT_EQ(t.settings.WCoord[2], 80);
    EXPECT_EQ(t.settings.WCoord[3], 70);
    w->resize(640, 480);
    EXPECT_EQ(t.settings.WCoord[4], 640);
    EXPECT_EQ(t.settings.WCoord[5], 480);
    // The window may be smaller than its fonts need, down to 350 x 250; the
    // size kept never is.
    w->resize(300, 200);
    EXPECT_EQ(w->size(), QSize(350, 250));
    EXPECT_EQ(t.settings.WCoord[4], std::max(350, w->storedMinimum().width()));
    EXPECT_EQ(t.settings.WCoord[5], w->storedMinimum().height());

    // Closing ends the viewer and clears the open mark.
    w->close();
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(t.settings.bMemView);
}

TEST_F(WMemoryTest, TheLayoutFollowsTheFont) {
    t.settings.FontSize = 12;
    open();
    w->resize(600, 500);
    const int row = w->lbStack()->rowHeight();
    EXPECT_EQ(w->lbStack()->height(), 5 * row);
    EXPECT_EQ(w->efAlpha()->height(), row + 4);
    EXPECT_EQ(w->lbMemory()->geometry().bottom() + 1, 500 - 20);
    EXPECT_EQ(w->lbProgram()->geometry().right() + 1, 600 - 20);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->beAction(i)->y(), 500 - 120 + 20 * i) << i;

    // A new list font lays the window out at the next refill.
    t.settings.FontSize = 20;
    w->ShowFields();
    EXPECT_GT(w->lbStack()->rowHeight(), row);
    EXPECT_EQ(w->lbStack()->font().pixelSize(), 20);
}

// Every caption shows whole and every list column holds its widest row, in
// the design fonts and in a large list font, at the least size for them: a
// new list font grows the window to what it needs. A module name
// longer than the button is elided, not cut.
TEST_F(WMemoryTest, CaptionsAndColumnsFitTheirFonts) {
    auto expectFitted = [this](const char* when) {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(CaptionFit::fits(*w->beAction(i))) << when << " " << i;
        EXPECT_TRUE(CaptionFit::fits(*w->beBlock())) << when;
        QFont bold = w->lbFlag()->font();
        bold.setBold(true);
        const int flag = QFontMetrics(bold).horizontalAdvance(QStringLiteral("00= Yes")) + 6;
        EXPECT_LE(flag, w->lbFlag()->viewport()->width()) << when;
        EXPECT_GE(w->width(), w->leastSize().width()) << when;
        EXPECT_GE(w->height(), w->leastSize().height()) << when;
        EXPECT_GE(w->lbFlag()->height(), w->lbFlag()->rowHeight()) << when;
        EXPECT_GE(w->lbMemory()->height(), w->lbMemory()->rowHeight()) << when;
    };
    open();
    w->resize(w->leastSize());
    EXPECT_EQ(w->beBlock()->text(), "Program Memory");
    expectFitted("design fonts");

    const QSize before = w->size();
    t.settings.FontSize = 24;
    w->ShowFields();
    EXPECT_GT(w->width(), before.width());
    EXPECT_GT(w->height(), before.height());
    expectFitted("24-pixel lists");

    auto tools = std::make_shared<ModuleClass>();
    tools->Name = QStringLiteral("Statistics & Probability Tools for Field Surveys and Quality");
    t->calc.CModules.push_back(tools);
    t->calc.currMod = 1;
    w->ShowFields();
    EXPECT_TRUE(w->beBlock()->text().endsWith(u'…'));
    expectFitted("a long module name");
    EXPECT_EQ(w->beBlock()->accessibleName(), tools->Name);
    w->resize(w->width() + 600, w->height());
    EXPECT_EQ(w->beBlock()->text(),
              "Statistics && Probability Tools for Field Surveys and Quality");
}

TEST_F(WMemoryTest, ShowFieldsFillsTheControls) {
    t->calc.AlphaReg = QStringLiteral("AB") + QChar(126);
    t->calc.MREG[2] = Cell::text(QStringLiteral("A") + QChar(12));
    auto tools = std::make_shared<ModuleClass>();
    tools->Name = QStringLiteral("Tools");
    t->calc.CModules.push_back(tools);
    t->calc.currMod = 9;
    open();
    // Wide enough for the module button's caption.
    w->resize(w->leastSize());
    EXPECT_EQ(w->efAlpha()->text(), "AB∑");
    EXPECT_EQ(w->lbStack()->model()->rowCount(), 5);
    EXPECT_EQ(w->lbFlag()->model()->rowCount(), 30);
    EXPECT_EQ(w->lbMemory()->model()->rowCount(), 256);
    EXPECT_EQ(w->lbMemory()->model()->index(2, 0).data().toString(), "02=Aµ");
    // A module index out of range is repaired.
    EXPECT_EQ(t->calc.currMod, 0);
    EXPECT_EQ(w->beBlock()->text(), "Program Memory");
    EXPECT_EQ(w->beBlock()->RowCount(), 2);
    EXPECT_EQ(w->beBlock()->RowText(1), "Tools");
    EXPECT_EQ(w->beBlock()->MenuValue(), 0);
    EXPECT_TRUE(w->beBlock()->menu()->actions().at(0)->isChecked());

    // Choosing a module shows it.
    addProgram(*t, 1, {"LBL\"T\""})->Name = "T1";
    w->beBlock()->menu()->actions().at(1)->trigger();
    EXPECT_EQ(t->calc.currMod, 1);
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_EQ(w->beBlock()->text(), "Tools");
    EXPECT_EQ(w->lbProgram()->model()->index(0, 0).data().toString(), "T1");
}

// A value wider than its list is not cut unseen into another number: it
// ends in "…", and the pointer resting on it shows it whole. So does an
// ALPHA register longer than its field; what fits shows no tooltip.
TEST_F(WMemoryTest, AValueThatDoesNotFitEndsInAnEllipsisAndShowsWholeUnderThePointer) {
    // SCI 7: the widest a number shows.
    for (const auto& [flag, on] : {std::pair{Flags::Fix, false},
                                   {Flags::Eng, false},
                                   {Flags::Digits8, false},
                                   {Flags::Digits4, true},
                                   {Flags::Digits2, true},
                                   {Flags::Digits1, true}})
        t->setFlag(flag, on);
    const QString tiny = Cell::number(Decimal::read(u"-1.2345678E-99"));
    t->calc.MREG[255] = tiny;
    t->calc.Stack[VarsCalculator::X] = tiny;
    t->calc.Stack[VarsCalculator::L] = tiny;
    t->calc.AlphaReg = QString(24, QLatin1Char('W'));
    open();
    const auto tipAt = [](ViewerList* list, const QModelIndex& index) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at = list->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const struct {
        const char* name;
        ViewerList* list;
        int row;
        int fits;
    } cases[] = {
        {"register 255", w->lbMemory(), 255, 0},
        {"LAST X", w->lbStack(), 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = c.list->model()->index(c.row, 0);
        const QString whole = index.data().toString();
        // As narrow as a list shows it in another font.
        const QFontMetrics fm(c.list->font());
        c.list->resize(fm.horizontalAdvance(whole) * 4 / 5 + c.list->textChrome(),
                       c.list->height());
        ASSERT_TRUE(whole.endsWith(QStringLiteral("=-1.2345678E-99"))) << whole.toStdString();
        QStyleOptionViewItem option;
        option.font = c.list->font();
        option.rect = c.list->visualRect(index);
        const auto* delegate = static_cast<ViewerDelegate*>(c.list->itemDelegate());
        const QString shown = delegate->shownText(option, index);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(tipAt(c.list, index), whole);
        EXPECT_EQ(tipAt(c.list, c.list->model()->index(c.fits, 0)), "");
    }
    EXPECT_TRUE(w->efAlpha()->isElided());
    EXPECT_TRUE(w->efAlpha()->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(w->efAlpha()->shownToolTip(), t->calc.AlphaReg);
    t->calc.AlphaReg = QStringLiteral("SHORT");
    w->ShowFields();
    EXPECT_FALSE(w->efAlpha()->isElided());
    EXPECT_EQ(w->efAlpha()->shownToolTip(), "");
    QToolTip::hideText();
}

// The viewer opens beside the calculator without taking the keyboard, and
// the user goes on typing there: the pointer resting on a cut value still
// shows it whole.
TEST_F(WMemoryTest, ATipShowsWhileTheCalculatorHasTheKeyboard) {
    t->calc.AlphaReg = QString(24, QLatin1Char('W'));
    open();
    QWidget calculator;
    calculator.resize(200, 200);
    calculator.show();
    calculator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    ASSERT_FALSE(w->isActiveWindow());
    ASSERT_TRUE(w->efAlpha()->isElided());
    QToolTip::hideText();
    QTest::mouseMove(w->efAlpha(), w->efAlpha()->rect().center());
    // The tip comes when the pointer has rested; the wait ends when it shows.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 60000));
    EXPECT_EQ(QToolTip::text(), w->efAlpha()->shownToolTip());
    QToolTip::hideText();
}

TEST_F(WMemoryTest, ModeButtonsAreExclusiveAndStartAtNone) {
    open();
    EXPECT_EQ(w->editMode(), EditMode::None);
    EXPECT_TRUE(w->beAction(4)->isChecked());
    QTest::mouseClick(w->beAction(1), Qt::LeftButton);
    EXPECT_EQ(w->editMode(), EditMode::Store);
    QTest::mouseClick(w->beAction(1), Qt::LeftButton);
    EXPECT_EQ(w->editMode(), EditMode::Store);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->beAction(i)->isChecked(), i == 1) << i;
    EXPECT_EQ(t.sound->played, (QStringList{"Sound3", "Sound3"}));
    EXPECT_EQ(w->beAction(0)->focusPolicy(), Qt::NoFocus);
}

// The cells answer clicks in the mode of the pressed button.
TEST_F(WMemoryTest, ClicksOnTheCells) {
    open();
    t->calc.Stack[VarsCalculator::X] = Cell::number(7);
    t->calc.AlphaReg = QStringLiteral("HI");

    QTest::mouseClick(w->beAction(0), Qt::LeftButton);  // Recall
    QTest::mouseClick(w->efAlpha(), Qt::LeftButton);
    EXPECT_EQ(t->calc.Stack[VarsCalculator::X], Cell::text("HI"));
    EXPECT_EQ(said(), "Recall Alpha register to Stack X");

    QTest::mouseClick(w->beAction(1), Qt::LeftButton);  // Store
    clickRow(w->lbMemory(), 12);
    EXPECT_EQ(t->calc.MREG[12], Cell::text("HI"));
    EXPECT_EQ(said(), "Store Stack register X in register 12");

    QTest::mouseClick(w->beAction(3), Qt::LeftButton);  // Clear
    clickRow(w->lbStack(), 3);
    EXPECT_EQ(t->calc.Stack[VarsCalculator::X], Cell::zero());
    EXPECT_EQ(said(), "Clear Stack register X");

    // The flags toggle whatever the mode.
    clickRow(w->lbFlag(), 7);
    EXPECT_TRUE(t->flag(7));
    EXPECT_EQ(said(), "Flag 7 set to YES");

    // Every edit redraws the calculator, which asks for a refill.
    EXPECT_TRUE(w->refreshPending());
    w->ShowFields();
    EXPECT_EQ(w->lbFlag()->model()->index(7, 0).data().toString(), "07= Yes");
    EXPECT_TRUE(w->lbFlag()->model()->index(7, 0).data(ViewerListModel::BoldRole).toBool());
}

// A screen reader sets the mode by the mode buttons' tree action and
// presses a row or the ALPHA field through the tree: each does what a click
// does, in every mode, and a flag's row toggles the flag whatever the mode.
TEST_F(WMemoryTest, APressOfARowThroughTheTreeActsAsAClickInEveryMode) {
    open();
    const QString seven = Cell::number(7);
    const QString r = Cell::text("R");
    const QString top = Cell::text("T");
    const struct {
        const char* name;
        int mode;
        ViewerList* (WMemory::*list)() const;
        int row;
        QString x;     // X afterwards
        QString cell;  // the pressed register afterwards
        const char* said;
    } cases[] = {
        {"recall", 0, &WMemory::lbMemory, 12, r, r, "Recall register 12 to Stack register X"},
        {"store", 1, &WMemory::lbMemory, 12, seven, seven, "Store Stack register X in register 12"},
        {"swap", 2, &WMemory::lbMemory, 12, r, seven, "Swap register 12 and Stack register X"},
        {"clear", 3, &WMemory::lbMemory, 12, seven, Cell::zero(), "Clear register 12"},
        {"none", 4, &WMemory::lbMemory, 12, seven, r, "No Action"},
        {"recall T", 0, &WMemory::lbStack, 0, top, top, "Recall Stack register T"},
        {"clear T", 3, &WMemory::lbStack, 0, seven, Cell::zero(), "Clear Stack register T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->calc.Stack[VarsCalculator::X] = seven;
        t->calc.Stack[VarsCalculator::T] = top;
        t->calc.MREG[12] = r;
        w->ShowFields();
        doFirstAction(w->beAction(c.mode));
        doFirstAction(w->beAction(c.mode));  // pressed again, it stays pressed
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w->beAction(i)->isChecked(), i == c.mode) << i;
        ViewerList* list = (w.data()->*c.list)();
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(rows->tableInterface(), nullptr);
        doFirstAction(rows->tableInterface()->cellAt(c.row, 0));
        EXPECT_EQ(t->calc.Stack[VarsCalculator::X], c.x);
        const bool stack = c.list == &WMemory::lbStack;
        EXPECT_EQ(stack ? t->calc.Stack[VarsCalculator::T] : t->calc.MREG[12], c.cell);
        EXPECT_EQ(said(), c.said);
    }

    // The ALPHA field reads as its text and is pressed as the rows are.
    t->calc.AlphaReg = QStringLiteral("HI");
    w->ShowFields();
    QAccessibleInterface* alpha = QAccessible::queryAccessibleInterface(w->efAlpha());
    ASSERT_NE(alpha->textInterface(), nullptr);
    EXPECT_EQ(alpha->textInterface()->text(0, 2), "HI");
    EXPECT_TRUE(alpha->state().readOnly);
    doFirstAction(w->beAction(0));
    doFirstAction(alpha);
    EXPECT_EQ(t->calc.Stack[VarsCalculator::X], Cell::text("HI"));
    EXPECT_EQ(said(), "Recall Alpha register to Stack X");

    QAccessibleInterface* flags = QAccessible::queryAccessibleInterface(w->lbFlag());
    ASSERT_EQ(flags->childCount(), 30);
    EXPECT_EQ(flags->child(7)->text(QAccessible::Name), "07= No");
    doFirstAction(flags->child(7));
    EXPECT_TRUE(t->flag(7));
    EXPECT_EQ(said(), "Flag 7 set to YES");
    w->ShowFields();
    EXPECT_EQ(flags->child(7)->text(QAccessible::Name), "07= Yes");
}

// What the calculator changes in the viewer is told at the rows it changed,
// whether or not a reader walked the viewer before: a flag set and a register
// stored say their rows' new names; the program pointer moved tells the line
// it left and the line it reached, also into another program and at each
// step after. Nothing else is told.
TEST_F(WMemoryTest, AChangeIsToldAtItsRowsToAReaderThatNeverWalkedTheViewer) {
    addCurrentProgram(*t, {"LBL\"A\"", "STO 01", "RTN"}, 0);
    addProgram(*t, 0, {"LBL\"B\"", "X^2", "RTN"});
    open();
    ProgramTreeModel& tree = w->lbProgram()->programs();
    AccessibleEvents heard;
    // The rows told of view, as "name" or, of the pointer, "name: description".
    const auto told = [&](QWidget* view, QAccessible::Event type) {
        QStringList rows;
        for (const AccessibleEvents::Event& e : heard.under(view, type))
            rows << (type == QAccessible::DescriptionChanged ? e.name + ": " + e.description
                                                             : e.name);
        return rows;
    };
    const auto line = [&](int program, int j) { return tree.text(tree.line(program, j)); };

    t->setFlag(2, true);
    t->calc.MREG[12] = Cell::number(7);
    t->calc.currLine = 1;
    w->ShowFields();
    EXPECT_EQ(told(w->lbFlag(), QAccessible::NameChanged), QStringList{"02= Yes"});
    EXPECT_EQ(told(w->lbMemory(), QAccessible::NameChanged),
              QStringList{w->lbMemory()->model()->index(12, 0).data().toString()});
    EXPECT_EQ(told(w->lbProgram(), QAccessible::DescriptionChanged),
              QStringList({line(0, 0) + ": ", line(0, 1) + ": Program pointer"}));
    EXPECT_TRUE(told(w->lbProgram(), QAccessible::NameChanged).isEmpty());

    // GTO into the other program: its folder opens, and the line reached is
    // told last.
    heard.clear();
    t->calc.currPrg = 1;
    t->calc.currLine = 0;
    w->ShowFields();
    ASSERT_TRUE(tree.line(1, 0).isValid());
    const QStringList gto = told(w->lbProgram(), QAccessible::DescriptionChanged);
    ASSERT_FALSE(gto.isEmpty());
    EXPECT_EQ(gto.last(), line(1, 0) + ": Program pointer");

    for (int step = 1; step < 3; ++step) {
        SCOPED_TRACE(step);
        heard.clear();
        t->calc.currLine = step;
        w->ShowFields();
        EXPECT_EQ(told(w->lbProgram(), QAccessible::DescriptionChanged),
                  QStringList({line(1, step - 1) + ": ", line(1, step) + ": Program pointer"}));
    }
}

// The viewer opens without the keyboard: it is told as the application's
// new window.
TEST_F(WMemoryTest, ItsOpeningIsToldAsANewWindow) {
    AccessibleEvents heard;
    open();
    EXPECT_EQ(heard.about(w.data(), QAccessible::ObjectCreated).size(), 1u);
}

// A new number format (digit grouping off) tells only the register rows
// whose text it changed, in their order, though a reader has read them all.
TEST_F(WMemoryTest, ANewFormatTellsOnlyTheRowsWhoseTextChanged) {
    t->calc.MREG[3] = Cell::number(12345);
    t->calc.MREG[40] = Cell::number(-98765);
    t->setFlag(Flags::Grouping, true);
    open();
    AccessibleWalk().read(w.data());
    AccessibleEvents heard;
    t->setFlag(Flags::Grouping, false);
    w->ShowFields();
    QList<int> rows;
    for (const AccessibleEvents::Event& e : heard.under(w->lbMemory(), QAccessible::NameChanged))
        rows << e.row;
    EXPECT_EQ(rows, (QList<int>{3, 40}));
    EXPECT_EQ(w->lbMemory()->model()->index(3, 0).data().toString().count(u','), 0);
}

TEST_F(WMemoryTest, HelpTagsFollowThePreferenceAtEveryEntry) {
    open();
    auto enter = [](QWidget* widget) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &e);
        return widget->toolTip();
    };
    t->sim.bButHelp = true;
    EXPECT_EQ(enter(w->efAlpha()), "Alpha Register content");
    EXPECT_EQ(enter(w->lbStack()), "Stack Registers content");
    EXPECT_EQ(enter(w->lbMemory()), "Registers Memory content");
    EXPECT_EQ(enter(w->lbFlag()), "Flag state");
    EXPECT_EQ(enter(w->beAction(2)), "Swap the Stack X with the selected register");
    EXPECT_EQ(enter(w->beAction(4)), "No action to perform");
    EXPECT_TRUE(enter(w->beBlock()).isEmpty());
    t->sim.bButHelp = false;
    for (QWidget* c : {static_cast<QWidget*>(w->efAlpha()), static_cast<QWidget*>(w->lbFlag()),
                       static_cast<QWidget*>(w->beAction(0))})
        EXPECT_TRUE(enter(c).isEmpty()) << c->objectName().toStdString();
}

// However often the refill is asked for, it runs once when the event is
// done, and tells the views only of the rows that changed.
TEST_F(WMemoryTest, RefreshesAreCoalescedAndIncremental) {
    open();
    int changed = 0;
    QObject::connect(
        w->lbMemory()->model(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& a, const QModelIndex& b) { changed += b.row() - a.row() + 1; });
    int resets = 0;
    QObject::connect(w->lbMemory()->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    t->calc.MREG[5] = Cell::number(3);
    for (int i = 0; i < 100; ++i)
        w->scheduleRefresh();
    EXPECT_TRUE(w->refreshPending());
    EXPECT_EQ(changed, 0);
    t.clock->advance(0);
    EXPECT_FALSE(w->refreshPending());
    EXPECT_EQ(changed, 1);
    t.clock->advance(100);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(resets, 0);
}

TEST_F(WMemoryTest, ControlsAreAccessible) {
    open();
    for (QWidget* c : {static_cast<QWidget*>(w->lbStack()), static_cast<QWidget*>(w->lbMemory()),
                       static_cast<QWidget*>(w->lbFlag())}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->tableInterface(), nullptr) << c->objectName().toStdString();
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    }
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(w->beAction(0));
    EXPECT_EQ(b->text(QAccessible::Name), "Recall");
}

// The mode buttons read as radio buttons, one of them on; chosen through the
// tree, the reader is told of the one that came on and the one that went off.
TEST_F(WMemoryTest, TheModeButtonsReadAsRadioButtons) {
    open();
    const auto checked = [&] {
        std::vector<bool> on;
        for (int i = 0; i < 5; ++i) {
            QAccessibleInterface* b = QAccessible::queryAccessibleInterface(w->beAction(i));
            EXPECT_EQ(b->role(), QAccessible::RadioButton) << i;
            EXPECT_TRUE(b->state().checkable) << i;
            on.push_back(b->state().checked);
        }
        return on;
    };
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, false, true}));
    AccessibleEvents heard;
    doFirstAction(w->beAction(1));
    EXPECT_EQ(w->editMode(), EditMode::Store);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_FALSE(heard.about(w->beAction(1), QAccessible::StateChanged).empty());
    EXPECT_FALSE(heard.about(w->beAction(4), QAccessible::StateChanged).empty());
}

// The register and flag lists carry their headings at their tops, inside
// their own places, above the first row, whole at any list font; the stack
// list has none. Assistive technology reads them as the column's
// description.
TEST_F(WMemoryTest, TheRegisterAndFlagListsShowTheirHeadings) {
    const struct {
        const char* name;
        ViewerList* (WMemory::*list)() const;
        QString heading;
    } cases[] = {
        {"registers", &WMemory::lbMemory, "Memory Registers"},
        {"flags", &WMemory::lbFlag, "Flags"},
        {"stack", &WMemory::lbStack, ""},
    };
    for (const int size : {12, 20}) {
        t.settings.FontSize = size;
        open();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + std::to_string(size));
            ViewerList* list = (w.data()->*c.list)();
            QHeaderView* heading = list->heading();
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(a->tableInterface(), nullptr);
            EXPECT_EQ(a->tableInterface()->columnDescription(0), c.heading);
            if (c.heading.isEmpty()) {
                EXPECT_TRUE(!heading || !heading->isVisibleTo(list));
                EXPECT_EQ(list->viewport()->geometry().top(), list->frameWidth());
                continue;
            }
            ASSERT_NE(heading, nullptr);
            EXPECT_TRUE(heading->isVisible());
            EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), c.heading);
            const QRect rows = list->viewport()->geometry();
            EXPECT_EQ(heading->geometry().top(), list->frameWidth());
            EXPECT_EQ(heading->geometry().bottom() + 1, rows.top());
            EXPECT_GT(heading->height(), 0);
            EXPECT_EQ(heading->width(), rows.width());
            EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).top(), 0);
            // Whole: the heading's text fits its section.
            EXPECT_LE(heading->sizeHint().width(), heading->width());
        }
        delete w.data();
    }
}

// A press on a program's row makes it current and recolours the rows; the
// refill its change notice brings opens and closes no folder, so the row
// pressed stays under the pointer for a drag. The next refill for anything
// else opens the current program alone.
TEST_F(WMemoryTest, APressOnAProgramsRowMovesThePointerWithoutMovingTheRows) {
    for (const char* name : {"A", "B", "C"})
        addProgram(*t, 0, {"LBL 01", "STO 01"})->Name = QString::fromLatin1(name);
    setPointer(*t, 0, 2, 1);
    open();
    lbProgramMemory* tree = w->lbProgram();
    ProgramTreeModel& model = tree->programs();
    const auto rows = [&] {
        QStringList shown;
        for (QModelIndex i = model.index(0, 0); i.isValid(); i = tree->indexBelow(i))
            shown << i.data().toString();
        return shown;
    };
    const QStringList before{"A", "B", "C", "001 LBL 01", "002 STO 01"};
    ASSERT_EQ(rows(), before);

    for (const QModelIndex& pressed : {model.folder(1), model.line(2, 0), model.folder(0)}) {
        const QString text = pressed.data().toString();
        SCOPED_TRACE(text.toStdString());
        const QPoint at = tree->visualRect(pressed).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        t->changes().flush();
        QCoreApplication::processEvents();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(tree->indexAt(at).data().toString(), text);
        EXPECT_EQ(tree->rowSel(), before.indexOf(text));
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_EQ(t->calc.currLine, 0);

    t->changes().mark(Aspect::Stack);
    t->changes().flush();
    EXPECT_EQ(rows(), (QStringList{"A", "001 LBL 01", "002 STO 01", "B", "C"}));
}

}  // namespace
