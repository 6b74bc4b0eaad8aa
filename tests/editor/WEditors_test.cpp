#include "editor/WEditors.h"

#include "controls/CustomBevel.h"
#include "controls/ElidedPopup.h"
#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "controls/MenuAction.h"
#include "controls/SdEditArea.h"
#include "controls/SdEditField.h"
#include "controls/SingleWindow.h"
#include "core/Flags.h"
#include "editor/EditorTabPanel.h"
#include "face/FaceResources.h"
#include "support/AccessibleEvents.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using Ctl = EditorControls::Id;

// The editor opened through its accessor on a machine with two programs in
// user memory (the second current) and one plugged module.
struct WEditorsTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    QPointer<WEditors> open;
    WEditors* w = nullptr;

    void SetUp() override {
        addProgram(*t, 0, {"LBL\"A\"", "RTN"});
        addCurrentProgram(*t,
                          {"LBL\"AREA\"", withComment("X^2", "square"), "ROM RB:SR(1)=2", "RTN"});
        addProgram(*t, 1, {"LBL\"MOD\""});
        t->calc.CModules[1]->Name = "Finance";
        t->calc.currOvl = 0;
        t->sim.bSound = true;
        w = SingleWindow::instance(open, *t, t.settings, resources);
    }
    void TearDown() override { delete open.data(); }

    void showWindow() {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void toPage(int page) {
        w->setCurrPage(page);
        w->TabPanel1()->setCurrentIndex(page);
    }
    bool on(Ctl id, int index = -1) const {
        QWidget* c = w->control(id, index);
        return c && c->isEnabled();
    }
    // Chooses row `row` of a bevel's menu, as a click on it does.
    static void choose(CustomBevel* b, int row) { b->menu()->actions().at(row)->trigger(); }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// What a control shows as its caption, text or headings (joined by "|").
QString captionOf(QWidget* c) {
    if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
        QStringList pages;
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        return pages.join('|');
    }
    if (auto* label = qobject_cast<QLabel*>(c)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(c)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(c)) return group->title();
    if (auto* field = qobject_cast<QLineEdit*>(c)) return field->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(c)) return area->toPlainText();
    if (auto* list = qobject_cast<ExpandLB*>(c)) return list->grid().heading().join('|');
    if (auto* view = qobject_cast<QTableView*>(c))
        return view->model()->headerData(0, Qt::Horizontal).toString();
    return {};
}

// The control of that object name and index as assistive technology and a
// test script find it in the window, apart from the ids the window uses.
QWidget* named(WEditors* w, const QString& name, int index) {
    const QVariant tagged = index < 0 ? QVariant() : QVariant(index);
    for (QWidget* c : w->content()->findChildren<QWidget*>(name))
        if (c->property("Index") == tagged) return c;
    return nullptr;
}

// The page whose layer holds a control, -1 for none.
int pageOf(WEditors* w, QWidget* c) {
    for (int page = 0; page < 3; ++page)
        if (w->TabPanel1()->layer(page)->isAncestorOf(c)) return page;
    return -1;
}

TEST_F(WEditorsTest, EveryControlStandsAsTheLayoutSays) {
    const struct {
        const char* name;
        int index;
        int page;
        QRect rect;
        const char* caption;
        const char* help;
        bool enabled;
    } controls[] = {
        {"TabPanel1", -1, -1, {10, 0, 780, 540}, "Programs|Overlays|Application Modules", "", true},
        {"Separator1", -1, -1, {610, 20, 4, 520}, "", "", true},
        {"BuClose", -1, -1, {640, 500, 120, 22}, "Close Editor", "Close the Editor Window", true},
        // Programs page, work area
        {"stNamPrg", -1, 0, {40, 40, 140, 22}, "Program Name ", "", true},
        {"efName", 0, 0, {180, 40, 410, 22}, "Untitled 2", "", true},
        {"lbCode", -1, 0, {25, 80, 180, 450}, "Line#|Code|", "", true},
        {"PagePanel1", -1, 0, {220, 80, 370, 450}, "", "", true},
        {"grDescPrg", -1, 0, {225, 85, 360, 440}, "", "", true},
        {"stDesPrg", -1, 0, {235, 90, 340, 20}, "Program Description", "", true},
        {"efDescPrg",
         -1,
         0,
         {235, 110, 340, 150},
         "--Type a General Description of the Program Here --",
         "",
         true},
        {"stInstruc", -1, 0, {235, 260, 340, 20}, "Program Instructions", "", true},
        {"efInstrucPrg",
         -1,
         0,
         {235, 280, 340, 150},
         "--Type Usage Instructions Here --",
         "",
         true},
        {"stInstruc1", -1, 0, {235, 430, 340, 20}, "Current Selected Line Comment", "", true},
        {"efComment", -1, 0, {235, 450, 340, 60}, "", "", true},
        {"grBasic", -1, 0, {225, 85, 360, 440}, "ROM Function Editor: Basic Script", "", true},
        {"beOper", 0, 0, {235, 115, 85, 20}, "Math", "", true},
        {"beOper", 1, 0, {320, 115, 85, 20}, "Trig", "", true},
        {"beOper", 2, 0, {405, 115, 85, 20}, "Structure", "", true},
        {"beOper", 3, 0, {490, 115, 85, 20}, "Logic", "", true},
        {"efBasic", -1, 0, {235, 135, 340, 350}, "", "", true},
        {"beCheckPRG", -1, 0, {345, 495, 120, 20}, "Check Syntax", "", false},
        // Programs page, actions
        {"stPrg", -1, 0, {625, 35, 150, 20}, "Select Program", "", true},
        {"puSelect", 0, 0, {620, 55, 160, 22}, "", "Select a Program to Edit", true},
        {"stPrgEdit", -1, 0, {625, 100, 150, 20}, "General Actions", "", true},
        {"beNew",
         0,
         0,
         {625, 120, 150, 20},
         "New Program",
         "Create a New Empty \nProgam in Memory",
         true},
        {"beClrAll",
         0,
         0,
         {625, 145, 150, 20},
         "Clear All Code",
         "Clear All the code in the\nCurrent Program",
         true},
        {"beDel",
         0,
         0,
         {625, 170, 150, 20},
         "Delete Program",
         "Delete de Current Program\nfrom Memory",
         true},
        {"beDuplicate",
         0,
         0,
         {625, 195, 150, 20},
         "Duplicate Program",
         "Duplicates the current program",
         true},
        {"stPrgFile", -1, 0, {625, 235, 150, 20}, "File Actions", "", true},
        {"beLoad",
         0,
         0,
         {625, 255, 150, 20},
         "Load From File...",
         "Load a saved program to the \nprogram memory",
         true},
        {"beSave",
         0,
         0,
         {625, 280, 150, 20},
         "Save To File...",
         "Save the current program \ncreating a Program file",
         true},
        {"beSaveMem",
         0,
         0,
         {625, 305, 150, 20},
         "Save To Memory",
         "Save the current program to the\ncalculator's Program Memory",
         false},
        {"stPrgLine", -1, 0, {625, 345, 150, 20}, "Edit actions", "", true},
        {"beInsertFX",
         -1,
         0,
         {625, 365, 150, 20},
         "Add Line",
         "Insert qxztk command under the selected\nline of code",
         true},
        {"beDelLine",
         -1,
         0,
         {625, 390, 150, 20},
         "Delete Line",
         "Delete the selected line\nof code",
         true},
        {"beRBScript",
         -1,
         0,
         {625, 415, 150, 20},
         "Edit Basic Script",
         "Show the Basic Script editor",
         false},
        // Overlays page
        {"stNamOvl", -1, 1, {40, 40, 140, 22}, "Overlay Name ", "", true},
        {"efName", 1, 1, {180, 40, 375, 22}, "", "", true},
        {"stNorOvl", -1, 1, {45, 70, 240, 20}, "Normal Key", "", true},
        {"stShiftOvl", -1, 1, {315, 70, 240, 20}, "Shift Key", "", true},
        {"lbASN", 0, 1, {45, 90, 240, 435}, "Key|Function|Text", "", true},
        {"lbASN", 1, 1, {315, 90, 240, 435}, "Key|Function|Text", "", true},
        {"stOvl", -1, 1, {625, 35, 150, 20}, "Select Overlay", "", true},
        {"puSelect", 1, 1, {620, 55, 160, 22}, "", "", true},
        {"stOvlEdit", -1, 1, {625, 100, 150, 20}, "General Actions", "", true},
        {"beNew", 1, 1, {625, 120, 150, 20}, "New Overlay", "Create a New Overlay in Memory", true},
        {"beClrAll", 1, 1, {625, 145, 150, 20}, "Clear All ASN", "", true},
        // The user's own assignment is edited: never deleted, not offered.
        {"beDel", 1, 1, {625, 170, 150, 20}, "Delete Overlay", "", false},
        {"beDuplicate", 1, 1, {625, 195, 150, 20}, "Duplicate Overlay", "", true},
        {"stOvlFile", -1, 1, {625, 235, 150, 20}, "File Actions", "", true},
        {"beLoad", 1, 1, {625, 255, 150, 20}, "Load From File...", "", true},
        {"beSave", 1, 1, {625, 280, 150, 20}, "Save To File...", "", true},
        {"beSaveMem", 1, 1, {625, 305, 150, 20}, "Save To Memory", "", false},
        {"stOvlLine", -1, 1, {625, 345, 150, 20}, "Edit Actions", "", true},
        {"beBuildIn",
         -1,
         1,
         {625, 365, 150, 20},
         "Insert Build-In",
         "Insert qxztk Build In Function",
         false},
        {"beInsPrgLbl",
         -1,
         1,
         {625, 390, 150, 20},
         "Insert Program Label",
         "Insert a Program Memory\nGlobal Label",
         false},
        {"beInsModLbl",
         -1,
         1,
         {625, 415, 150, 20},
         "Insert Module Label",
         "Insert an Application Module\nGlobal Label",
         false},
        {"rbTarget", 0, 1, {630, 440, 70, 20}, "Normal", "", true},
        {"rbTarget", 1, 1, {715, 440, 70, 20}, "Shift", "", true},
        // Application Modules page
        {"stNamMod", -1, 2, {40, 40, 140, 22}, "Module Name ", "", true},
        {"efName", 2, 2, {180, 40, 405, 22}, "Untitled", "", true},
        {"stDescMod", -1, 2, {25, 70, 560, 22}, "Module General Description", "", true},
        {"efDescMod",
         -1,
         2,
         {25, 90, 560, 190},
         "",
         "Write the description\nof the selected label here",
         true},
        {"lbModPrg", -1, 2, {25, 295, 270, 200}, "Programs in the Module", "", true},
        {"beModPrgAdd", -1, 2, {95, 505, 60, 22}, "Add", "", true},
        {"beModPrgDel", -1, 2, {165, 505, 60, 22}, "Delete", "", false},
        {"lbModOvl", -1, 2, {315, 295, 270, 200}, "Overlays in the Module", "", true},
        {"beModOvlAdd", -1, 2, {385, 505, 60, 22}, "Add", "", true},
        {"beModOvlDel", -1, 2, {455, 505, 60, 22}, "Delete", "", false},
        {"stMod", -1, 2, {625, 35, 150, 20}, "Select Module", "", true},
        {"puSelect", 2, 2, {620, 55, 160, 22}, "", "Select a Module to Edit", true},
        {"stModEdit", -1, 2, {625, 100, 150, 20}, "General Actions", "", true},
        {"beNew",
         2,
         2,
         {625, 120, 150, 20},
         "New Module",
         "Create a New Empty \nApplication Module",
         true},
        {"beClrAll",
         2,
         2,
         {625, 145, 150, 20},
         "Clear Included",
         "Remove al Programs and Overlays included\nin the current Application Module",
         true},
        {"beDel",
         2,
         2,
         {625, 170, 150, 20},
         "Remove Module",
         "Unplug the selected application module\nfrom the calculator",
         false},
        {"beDuplicate", 2, 2, {625, 195, 150, 20}, "Duplicate Module", "", false},
        {"stModFile", -1, 2, {625, 235, 150, 20}, "File Actions", "", true},
        {"beLoad", 2, 2, {625, 255, 150, 20}, "Load From File...", "", true},
        {"beSave", 2, 2, {625, 280, 150, 20}, "Save To File...", "", true},
        {"beSaveMem", 2, 2, {625, 305, 150, 20}, "Save to Memory", "", false},
        {"stModLine", -1, 2, {625, 345, 150, 20}, "Edit actions", "", true},
        {"beModClrPrgs",
         -1,
         2,
         {625, 365, 150, 20},
         "Clear Programs",
         "Remove all Programs from current\nApplication Module",
         false},
        {"beModClrOvls",
         -1,
         2,
         {625, 390, 150, 20},
         "Clear Overlays",
         "Remove all Overlays from current\nApplication Module",
         false},
    };
    ASSERT_EQ(std::size(controls), 83u);  // and the syntax-check host, which has no place
    showWindow();
    for (const auto& c : controls) {
        const QString name = QString::fromLatin1(c.name);
        const std::string id = name.toStdString() + "(" + std::to_string(c.index) + ")";
        QWidget* widget = named(w, name, c.index);
        ASSERT_NE(widget, nullptr) << id;
        EXPECT_EQ(widget->objectName(), name) << id;
        EXPECT_EQ(widget->property("Index"), c.index < 0 ? QVariant() : QVariant(c.index)) << id;
        EXPECT_EQ(QRect(widget->mapTo(w->content(), QPoint(0, 0)), widget->size()), c.rect) << id;
        EXPECT_EQ(captionOf(widget), QString::fromUtf8(c.caption)) << id;
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.help)) << id;
        EXPECT_EQ(widget->isEnabled(), c.enabled) << id;
        EXPECT_EQ(pageOf(w, widget), c.page) << id;
        // A click never gives a bevel the keyboard; the script toggle, whose
        // state the user sets, is reached by Tab.
        if (qobject_cast<CustomBevel*>(widget)) {
            const bool toggle = name == QLatin1String("beRBScript");
            EXPECT_EQ(widget->focusPolicy(), toggle ? Qt::TabFocus : Qt::NoFocus) << id;
        }
    }
}

TEST_F(WEditorsTest, TheAccessorKeepsOneFixedModalWindow) {
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "qxztk Editor");
    EXPECT_EQ(w->size(), QSize(800, 560));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(SingleWindow::instance(open, *t, t.settings, resources), w);

    // Shown, it is modal without running a loop of its own.
    showWindow();
    EXPECT_EQ(QApplication::activeModalWidget(), w);

    // Opened again after closing, it starts afresh.
    w->session().P()->Name = "Changed";
    w->BuClose_Action();
    settle();
    EXPECT_TRUE(open.isNull());
    w = SingleWindow::instance(open, *t, t.settings, resources);
    EXPECT_EQ(w->efName(0)->text(), "Changed");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WEditorsTest, PagesToggleWithTheirLayers) {
    showWindow();
    EXPECT_TRUE(w->lbCode()->isVisible());
    EXPECT_FALSE(w->lbASN(0)->isVisible());

    // A menu command sets the page before the tab: the new page is filled.
    toPage(1);
    EXPECT_EQ(w->CurrPage(), 1);
    EXPECT_FALSE(w->lbCode()->isVisible());
    EXPECT_TRUE(w->lbASN(1)->isVisible());
    EXPECT_EQ(w->efName(1)->text(), "Current USER Assignment");
    EXPECT_EQ(w->lbASN(0)->ListCount(), 34);
    EXPECT_TRUE(w->BuClose()->isVisible());

    // A click on a tab moves CurrPage along.
    QTabBar* tabs = w->TabPanel1()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 2);
    EXPECT_EQ(w->CurrPage(), 2);
    EXPECT_TRUE(w->efDescMod()->isVisible());
    EXPECT_EQ(w->efName(2)->text(), "New Module 2");
    EXPECT_EQ(t.sound->played.last(), "Sound1");

    // On the script line the script page and the description page take turns.
    toPage(0);
    EXPECT_TRUE(w->efComment()->isVisible());
    EXPECT_FALSE(w->efBasic()->isVisible());
    w->lbCode()->cursor().rowSel = 2;
    w->lbCode()->DrawMe();
    CustomBevel* script = w->bevel(Ctl::beRBScript);
    QTest::mouseClick(script, Qt::LeftButton);
    EXPECT_TRUE(w->efBasic()->isVisible());
    EXPECT_FALSE(w->efComment()->isVisible());
    EXPECT_FALSE(w->efDescPrg()->isVisible());
    QTest::mouseClick(script, Qt::LeftButton);
    EXPECT_TRUE(w->efDescPrg()->isVisible());
}

TEST_F(WEditorsTest, ReturnAndEscapeReachCloseEditorOnEveryPage) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        for (int page = 0; page < 3; ++page) {
            w = SingleWindow::instance(open, *t, t.settings, resources);
            showWindow();
            toPage(page);
            w->efName(page)->setFocus();
            QTest::keyClick(w->efName(page), key);
            settle();
            EXPECT_TRUE(open.isNull()) << key << " on page " << page;
        }
    }
    // Escape in a list with no cell open is the window's; in an open cell it
    // cancels the edit (the cell editor's own test).
    for (const int list : {-1, 0, 1}) {
        w = SingleWindow::instance(open, *t, t.settings, resources);
        showWindow();
        toPage(list < 0 ? 0 : 1);
        ExpandLB* lb = list < 0 ? w->lbCode() : w->lbASN(list);
        lb->setFocus();
        QTest::keyClick(lb, Qt::Key_Down);
        QTest::keyClick(lb, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(open.isNull()) << "Escape in list " << list;
    }
    // Return in a field of several lines is the field's.
    w = SingleWindow::instance(open, *t, t.settings, resources);
    showWindow();
    w->efDescPrg()->setFocus();
    QTest::keyClick(w->efDescPrg(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(open.isNull());
    EXPECT_TRUE(w->BuClose()->isDefault());
}

TEST_F(WEditorsTest, TheCloseBoxClosesAsCloseEditorDoes) {
    showWindow();
    QAction print(QStringLiteral("Print Program"));
    MenuAction::mark(&print, MenuId::MFilePrint);
    w->addAction(&print);
    EXPECT_TRUE(w->close());
    settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(print.text(), "Print...");
    // The pointer stays where it was, on the program shown.
    EXPECT_EQ(t->calc.currMod, 0);
    EXPECT_EQ(t->calc.currPrg, 1);
}

// A row too long for its pop-up's box is elided there, not cut mid-letter, and
// stays whole in the row, the tooltip and the drop-down list.
TEST_F(WEditorsTest, TheSelectPopUpsElideALongRow) {
    auto* overlays = qobject_cast<ElidedPopup*>(w->puSelect(1));
    ASSERT_NE(overlays, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(qobject_cast<ElidedPopup*>(w->puSelect(i)), nullptr) << i;
    ASSERT_EQ(overlays->currentText(), "Current USER Assignment");
    EXPECT_TRUE(overlays->isElided());
    EXPECT_TRUE(overlays->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(overlays->shownToolTip(), "Current USER Assignment");
}

TEST_F(WEditorsTest, OpeningFillsTheProgramsPageAndTheMenus) {
    EXPECT_EQ(w->session().P(), t->calc.userMemory().Prg[1]);
    ExpandLB* code = w->lbCode();
    ASSERT_EQ(code->ListCount(), 4);
    EXPECT_EQ(code->Cell(1, 0), "002");
    EXPECT_EQ(code->Cell(1, 1), "X^2");
    EXPECT_EQ(code->Cell(1, 2), "square");
    EXPECT_EQ(w->puSelect(0)->count(), 3);
    EXPECT_EQ(w->puSelect(0)->currentIndex(), 1);
    EXPECT_EQ(w->puSelect(2)->currentIndex(), -1);  // a new module

    CustomBevel* addLine = w->bevel(Ctl::beInsertFX);
    ASSERT_EQ(addLine->RowCount(), 119);
    EXPECT_EQ(addLine->RowText(0), "Basic Function");
    EXPECT_TRUE(addLine->RowIsSeparator(1));
    EXPECT_EQ(addLine->RowText(2), "plus");
    int marked = 0;
    for (int r = 0; r < addLine->RowCount(); ++r)
        marked += addLine->RowText(r).endsWith(' ');
    EXPECT_EQ(marked, 27);
    EXPECT_EQ(addLine->RowText(2 + 66), "ON ");
    EXPECT_EQ(addLine->RowText(2 + 65), "OFF");
    EXPECT_EQ(addLine->RowText(2 + 78), "RCL ");
    CustomBevel* buildIn = w->bevel(Ctl::beBuildIn);
    ASSERT_EQ(buildIn->RowCount(), 117);
    for (int r = 0; r < buildIn->RowCount(); ++r)
        EXPECT_FALSE(buildIn->RowText(r).endsWith(' ')) << r;

    // The script menus have their 48 rows, separators counted.
    int rows = 0;
    for (int i = 0; i < 4; ++i)
        rows += w->bevel(Ctl::beOper, i)->RowCount();
    EXPECT_EQ(rows, 48);
    EXPECT_EQ(w->bevel(Ctl::beOper, 2)->RowText(0), "if...then...else");
}

TEST_F(WEditorsTest, EnablingFollowsTheListsAndTheRecords) {
    showWindow();
    ExpandLB* code = w->lbCode();
    // A cursor on the script line enables its editor button.
    code->cursor().rowSel = 2;
    code->cursor().colSel = 1;
    code->DrawMe();
    EXPECT_TRUE(on(Ctl::beDelLine));
    EXPECT_TRUE(on(Ctl::beRBScript));
    code->cursor().rowSel = 1;
    code->DrawMe();
    EXPECT_FALSE(on(Ctl::beRBScript));
    code->cursor().rowSel = 9;
    code->DrawMe();
    EXPECT_FALSE(on(Ctl::beDelLine));

    // Typing into the shifted key list marks the overlay, once.
    toPage(1);
    ExpandLB* shifted = w->lbASN(1);
    EXPECT_FALSE(on(Ctl::beSaveMem, 1));
    shifted->setFocus();
    shifted->cursor().rowSel = 3;
    shifted->cursor().colSel = 1;
    shifted->cursor().SecondClick = true;
    shifted->DrawMe();
    ASSERT_TRUE(shifted->isEditing());
    QTest::keyClicks(shifted->cellEditor(), "SIN");
    EXPECT_TRUE(w->session().O()->NeedSave);
    EXPECT_FALSE(shifted->NeedSave());
    EXPECT_TRUE(on(Ctl::beSaveMem, 1));

    // The insert buttons follow the cursor of the chosen list.
    EXPECT_TRUE(on(Ctl::beBuildIn));  // the normal list's cursor is on its first row
    w->lbASN(0)->cursor().rowSel = 34;
    w->lbASN(0)->DrawMe();
    EXPECT_FALSE(on(Ctl::beBuildIn));
    QTest::mouseClick(w->rbTarget(1), Qt::LeftButton);
    EXPECT_TRUE(on(Ctl::beBuildIn));
    EXPECT_TRUE(on(Ctl::beInsPrgLbl));
    EXPECT_TRUE(on(Ctl::beInsModLbl));
    w->rbTarget(0)->setChecked(true);
    EXPECT_FALSE(on(Ctl::beInsPrgLbl));

    // The module page's buttons follow its lists' selections.
    toPage(2);
    auto* programs = static_cast<QStandardItemModel*>(w->lbModPrg()->model());
    programs->appendRow(new QStandardItem("PAY"));
    EXPECT_FALSE(on(Ctl::beModPrgDel));
    w->lbModPrg()->selectRow(0);
    EXPECT_TRUE(on(Ctl::beModPrgDel));
    EXPECT_TRUE(on(Ctl::beModClrPrgs));
    EXPECT_FALSE(on(Ctl::beModClrOvls));
}

// The key lists' three columns fit inside the list beside its scroll bar:
// a cell editor opened on a function or text cell, at the top or the bottom
// of the list, leaves the list unscrolled sideways, so the key labels stay
// whole ("LOG", not "OG").
TEST_F(WEditorsTest, TheKeyListsColumnsFitBesideTheScrollBarAndNeverScrollSideways) {
    showWindow();
    toPage(1);
    for (int index : {0, 1}) {
        ExpandLB* list = w->lbASN(index);
        SCOPED_TRACE(index);
        ASSERT_TRUE(list->verticalScrollBar()->isVisible());
        const QHeaderView* heading = list->header();
        EXPECT_EQ(heading->sectionSize(0), 50);
        EXPECT_EQ(heading->length(), list->viewport()->width());
        EXPECT_LE(std::abs(heading->sectionSize(1) - heading->sectionSize(2)), 1);
        for (int row : {0, 33}) {
            for (int column : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
                list->setScrollPosition(row);
                const QPoint cell = list->cellRect(row, column).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
                ASSERT_TRUE(list->isEditing());
                EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
                EXPECT_EQ(list->cellRect(row, 0).left(), 0);
                EXPECT_LT(list->cellEditor()->geometry().right(), list->viewport()->width());
                list->closeCellEditor();
                EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
            }
        }
    }
}

TEST_F(WEditorsTest, ScriptTemplatesAndTheSyntaxCheck) {
    showWindow();
    SdEditArea* source = w->efBasic();
    t->setFlag(Flags::Speech, true);
    choose(w->bevel(Ctl::beOper, 2), 0);
    EXPECT_EQ(source->toPlainText().split('\n'),
              QStringList({"IF ... THEN", "  ...", "ELSE", "  ...", "END IF", ""}));
    EXPECT_EQ(source->textCursor().position(), source->toPlainText().size());
    EXPECT_EQ(t.speech->said.back().first, "Conditional statment");
    EXPECT_EQ(t.sound->played.last(), "Sound3");
    EXPECT_TRUE(on(Ctl::beCheckPRG));

    // A row after a separator, and one without a description.
    source->clear();
    const size_t spoken = t.speech->said.size();
    choose(w->bevel(Ctl::beOper, 0), 13);
    EXPECT_EQ(source->toPlainText(), "pi");
    EXPECT_EQ(t.speech->said.size(), spoken);

    // The unfilled template: one message, for the script's first line.
    source->setPlainText("IF ... THEN\n  ...\nEND IF");
    QTest::mouseClick(w->bevel(Ctl::beCheckPRG), Qt::LeftButton);
    ASSERT_EQ(t.dialogs->messages.size(), 1);
    EXPECT_TRUE(t.dialogs->messages[0].startsWith("Error :\nLine = 1 => Error Code = "));
    EXPECT_FALSE(on(Ctl::beCheckPRG));

    source->setPlainText("SR(1) = SR(1) * 2\nAR = \"DONE\"");
    w->bevel(Ctl::beCheckPRG)->setEnabled(true);
    w->beCheckPRG_Action();
    EXPECT_EQ(t.dialogs->messages.last(), "Basic Program Source Code is OK");
    EXPECT_TRUE(w->RbTest().PrgOK());
    EXPECT_FALSE(on(Ctl::beCheckPRG));
    // The check runs nothing.
    EXPECT_EQ(t->calc.AlphaReg, "");
}

TEST_F(WEditorsTest, TheFocusFollowsTheTabIndexesThenThePlaces) {
    // Within a container by tab index, equal ones top to bottom and left to
    // right; a container's controls come in its place.
    const std::vector<std::pair<QWidget*, QWidget*>> next = {
        {w->efName(1), w->puSelect(1)},      {w->puSelect(1), w->lbASN(0)},
        {w->lbASN(0), w->lbASN(1)},          {w->lbASN(1), w->rbTarget(0)},
        {w->puSelect(0), w->lbCode()},       {w->efComment(), w->efDescPrg()},
        {w->efDescPrg(), w->efInstrucPrg()}, {w->efInstrucPrg(), w->efBasic()},
        {w->efBasic(), w->efName(0)},
    };
    // The next widget that takes the focus, past the widget's own parts.
    auto after = [](QWidget* from) {
        QWidget* n = from->nextInFocusChain();
        while (n && n != from && (from->isAncestorOf(n) || n->focusPolicy() == Qt::NoFocus))
            n = n->nextInFocusChain();
        return n;
    };
    for (const auto& [from, to] : next)
        EXPECT_EQ(after(from), to)
            << from->objectName().toStdString() << " -> " << to->objectName().toStdString();
    EXPECT_FALSE(w->efBasic()->tabChangesFocus());
    EXPECT_TRUE(w->efDescPrg()->tabChangesFocus());
}

// In the script field Tab is the field's own (it goes to the template's next
// blank), so Ctrl+Tab and Ctrl+Shift+Tab go on to the next and the previous
// control, as they leave a grid list; neither changes the page nor types. So
// do they from the other controls: back from the control after the script,
// Ctrl+Shift+Tab comes back into the script, and no question of a page change
// stands in the way.
TEST_F(WEditorsTest, CtrlTabLeavesTheScriptFieldEitherWay) {
    showWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->lbCode()->cursor().rowSel = 2;
    w->lbCode()->DrawMe();
    QTest::mouseClick(w->bevel(Ctl::beRBScript), Qt::LeftButton);
    SdEditArea* script = w->efBasic();
    ASSERT_TRUE(script->isVisible());
    const QString text = script->toPlainText();
    // The control that takes the focus next that way.
    const auto nextShown = [&](bool forward) {
        QWidget* n = script;
        do {
            n = forward ? n->nextInFocusChain() : n->previousInFocusChain();
        } while (n != script && (script->isAncestorOf(n) || !(n->focusPolicy() & Qt::TabFocus) ||
                                 !n->isVisible() || !n->isEnabled()));
        return n;
    };
    ASSERT_EQ(nextShown(true), w->efName(0));
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Ctrl+Tab" : "Ctrl+Shift+Tab");
        script->setFocus(Qt::OtherFocusReason);
        const QWidget* expected = nextShown(forward);
        ASSERT_NE(expected, script);
        if (forward)
            QTest::keyClick(script, Qt::Key_Tab, Qt::ControlModifier);
        else
            QTest::keyClick(script, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected);
        EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
        EXPECT_EQ(script->toPlainText(), text);
    }
    w->efName(0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w->efName(0), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), script);
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
    EXPECT_TRUE(t.dialogs->questions.empty());
}

// Text typed into a field stays there when the pointer crosses the code
// list on its way: the list takes the keyboard only on a click or Tab.
TEST_F(WEditorsTest, TextTypedIntoAFieldStaysThereAfterThePointerCrossedTheCodeList) {
    showWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    SdEditArea* field = w->efDescPrg();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Area"));
    ExpandLB* code = w->lbCode();
    const QPoint middle = code->viewport()->mapToGlobal(code->viewport()->rect().center());
    for (const QPoint at : {middle - QPoint(40, 20), middle, middle + QPoint(40, 20)}) {
        QCursor::setPos(at);
        QCoreApplication::processEvents();
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" of a circle"));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(field->toPlainText().contains(QStringLiteral("Area of a circle")))
        << field->toPlainText().toStdString();
}

// The code list's comment column has no width: Tab and Right move from the
// code to the next line's code, on the list and in its cell editor, never
// into a cell the user cannot see.
TEST_F(WEditorsTest, TabAndRightInTheCodeListNeverReachItsCommentColumn) {
    showWindow();
    ExpandLB* code = w->lbCode();
    ASSERT_EQ(code->ListCount(), 4);
    ASSERT_EQ(code->header()->sectionSize(2), 0);
    const auto at = [&] { return std::pair(code->cursor().rowSel, code->cursor().colSel); };
    QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, code->cellRect(0, 1).center());
    ASSERT_EQ(at(), std::pair(0, 1));
    QTest::keyClick(code, Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(1, 1));
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(2, 1));
    QTest::keyClick(code, Qt::Key_Enter);
    ASSERT_TRUE(code->isEditing());
    QTest::keyClick(code->cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(3, 1));
    EXPECT_TRUE(code->isEditing());
    EXPECT_GT(code->cellEditor()->width(), 0);
    EXPECT_EQ(code->cellEditor()->text(), QStringLiteral("RTN"));
    QTest::keyClick(code->cellEditor(), Qt::Key_Backtab);
    EXPECT_EQ(at(), std::pair(2, 1));
}

// A control the window cannot reach by its id, or of another class than its
// accessor returns, fails here as soon as the window is made.
TEST_F(WEditorsTest, EveryControlIsReachedByItsId) {
    for (const EditorControls::Control& c : EditorControls::all()) {
        if (c.kind == EditorControls::Kind::Host) continue;
        QWidget* widget = w->control(c.id, c.index);
        ASSERT_NE(widget, nullptr) << c.label().toStdString();
        EXPECT_EQ(widget->objectName(), c.Name());
        if (c.kind == EditorControls::Kind::Bevel || c.kind == EditorControls::Kind::CustomBevel) {
            EXPECT_EQ(w->bevel(c.id, c.index), widget) << c.label().toStdString();
        }
    }
    const std::vector<std::pair<const char*, QWidget*>> typed = {
        {"PagePanel1", w->PagePanel1()},
        {"BuClose", w->BuClose()},
        {"efName(0)", w->efName(0)},
        {"efName(1)", w->efName(1)},
        {"efName(2)", w->efName(2)},
        {"efDescPrg", w->efDescPrg()},
        {"efInstrucPrg", w->efInstrucPrg()},
        {"efDescMod", w->efDescMod()},
        {"efBasic", w->efBasic()},
        {"efComment", w->efComment()},
        {"lbCode", w->lbCode()},
        {"lbASN(0)", w->lbASN(0)},
        {"lbASN(1)", w->lbASN(1)},
        {"lbModPrg", w->lbModPrg()},
        {"lbModOvl", w->lbModOvl()},
        {"puSelect(0)", w->puSelect(0)},
        {"puSelect(1)", w->puSelect(1)},
        {"puSelect(2)", w->puSelect(2)},
        {"rbTarget(0)", w->rbTarget(0)},
        {"rbTarget(1)", w->rbTarget(1)},
    };
    for (const auto& [label, widget] : typed)
        EXPECT_NE(widget, nullptr) << label;
}

// A screen reader tells the module page's two Add and two Delete buttons
// apart, and hears what each Select pop-up is for, then its choice.
TEST_F(WEditorsTest, TheModuleButtonsAndTheSelectPopUpsSayWhatTheyAreFor) {
    const auto read = [](QWidget* c, QAccessible::Text t = QAccessible::Name) {
        return QAccessible::queryAccessibleInterface(c)->text(t);
    };
    const struct {
        Ctl id;
        const char* caption;
        const char* name;
    } buttons[] = {
        {Ctl::beModPrgAdd, "Add", "Add Program to Module"},
        {Ctl::beModPrgDel, "Delete", "Delete Program from Module"},
        {Ctl::beModOvlAdd, "Add", "Add Overlay to Module"},
        {Ctl::beModOvlDel, "Delete", "Delete Overlay from Module"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(w->bevel(b.id)->text(), b.caption);
        EXPECT_EQ(read(w->bevel(b.id)), b.name);
    }
    const char* const popups[] = {"Select Program", "Select Overlay", "Select Module"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read(w->puSelect(i)), popups[i]);
        EXPECT_EQ(read(w->puSelect(i), QAccessible::Value), w->puSelect(i)->currentText());
    }
    QAccessibleInterface* overlays = QAccessible::queryAccessibleInterface(w->puSelect(1));
    EXPECT_EQ(overlays->role(), QAccessible::ComboBox);
    ASSERT_NE(overlays->textInterface(), nullptr);
    EXPECT_EQ(overlays->textInterface()->text(0, overlays->textInterface()->characterCount()),
              "Current USER Assignment");
    EXPECT_EQ(overlays->child(0)->object(), w->puSelect(1)->view());
}

// The key lists' key column shows pictures: its cells are named by their
// keys. Every list's headings are its first children, and each cell's.
TEST_F(WEditorsTest, TheKeyCellsAndTheHeadingsAreNamed) {
    toPage(1);
    const struct {
        ExpandLB* list;
        int row;
        QStringList cells;
    } rows[] = {
        {w->lbASN(0), 0, {"Σ+", "", ""}},           {w->lbASN(0), 14, {"CHS", "", ""}},
        {w->lbASN(1), 0, {"Σ−", "", ""}},           {w->lbASN(1), 33, {"CATALOG", "", ""}},
        {w->lbCode(), 1, {"002", "X^2", "square"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.list->accessibleName().toStdString() + " row " + std::to_string(r.row));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(r.list);
        const QStringList heading = r.list->grid().heading();
        for (int c = 0; c < int(heading.size()); ++c) {
            QAccessibleInterface* header = table->child(c);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(header->text(QAccessible::Name), heading[c]);
            EXPECT_EQ(table->indexOfChild(header), c);
            QAccessibleInterface* cell = table->tableInterface()->cellAt(r.row, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), r.cells[c]);
            EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells(),
                      QList<QAccessibleInterface*>{header});
            EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
        }
    }
}

TEST_F(WEditorsTest, EveryControlIsNamedForAssistiveTechnology) {
    showWindow();
    for (Ctl id : {Ctl::efName, Ctl::lbASN, Ctl::puSelect})
        for (int i = 0; i < (id == Ctl::lbASN ? 2 : 3); ++i)
            EXPECT_FALSE(w->control(id, i)->accessibleName().isEmpty())
                << EditorControls::nameOf(id).toStdString() << i;
    EXPECT_EQ(w->efName(0)->accessibleName(), "Program Name");
    EXPECT_EQ(w->lbCode()->accessibleName(), "Program Code");
    EXPECT_EQ(w->bevel(Ctl::beNew, 1)->accessibleName(), "New Overlay");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w->lbCode());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::Table);
}

}  // namespace

namespace {

// The tabs read as page tabs: the current one selected, and focused only
// while the tab bar has the keyboard.
TEST_F(WEditorsTest, TheTabsReadWhichIsCurrentAndWhichHasTheFocus) {
    showWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTabBar* bar = w->TabPanel1()->tabBar();
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->childCount(), 3);
    for (bool barFocused : {false, true}) {
        if (barFocused)
            bar->setFocus(Qt::TabFocusReason);
        else
            w->BuClose()->setFocus(Qt::TabFocusReason);
        for (int page : {1, 2, 0}) {
            toPage(page);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message()
                             << "page " << page << " tab " << i << " bar focused " << barFocused);
                QAccessibleInterface* tab = tabs->child(i);
                ASSERT_NE(tab, nullptr);
                EXPECT_EQ(tab->role(), QAccessible::PageTab);
                EXPECT_TRUE(tab->state().selectable);
                EXPECT_EQ(tab->state().selected, i == page);
                EXPECT_EQ(tab->state().focused, barFocused && i == page);
            }
        }
    }
}

// A tab clicked or pressed through the tree takes the keyboard, wherever it
// was, the page that goes included: the keyboard never falls on Close
// Editor, and Return on the tabs closes nothing.
TEST_F(WEditorsTest, ATabClickedOrPressedTakesTheKeyboard) {
    showWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTabBar* bar = w->TabPanel1()->tabBar();
    const struct {
        const char* name;
        std::function<void(int)> press;
    } ways[] = {
        {"click",
         [&](int tab) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center()); }},
        {"press through the tree",
         [&](int tab) {
             QAccessible::queryAccessibleInterface(bar)->child(tab)->actionInterface()->doAction(
                 QAccessibleActionInterface::pressAction());
         }},
    };
    for (const auto& way : ways) {
        for (QWidget* from :
             {static_cast<QWidget*>(w->lbCode()), static_cast<QWidget*>(w->BuClose()),
              static_cast<QWidget*>(w->efName(0))}) {
            SCOPED_TRACE(std::string(way.name) + " from " + from->objectName().toStdString());
            toPage(0);
            from->setFocus(Qt::OtherFocusReason);
            AccessibleEvents heard;
            way.press(1);
            EXPECT_EQ(w->TabPanel1()->currentIndex(), 1);
            EXPECT_EQ(QApplication::focusWidget(), bar);
            EXPECT_TRUE(heard.about(w->BuClose(), QAccessible::Focus).empty());
            QTest::keyClick(bar, Qt::Key_Return);
            settle();
            ASSERT_FALSE(open.isNull());
            QTest::keyClick(bar, Qt::Key_Left);
            EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
        }
    }
}

// A change of page tells a screen reader of the tab that came on and of the
// one that went off, whichever way the page changed.
TEST_F(WEditorsTest, APageChangeTellsTheTabLeftAsNoLongerSelected) {
    showWindow();
    QTabBar* bar = w->TabPanel1()->tabBar();
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(tabs, nullptr);
    toPage(0);
    AccessibleEvents heard;
    toPage(2);
    const auto offTold = [&](int tab) {
        for (const AccessibleEvents::Event& e : heard.about(bar, QAccessible::SelectionRemove))
            if (e.child == tab) return true;
        return false;
    };
    EXPECT_TRUE(offTold(0));
    EXPECT_FALSE(tabs->child(0)->state().selected);
    EXPECT_TRUE(tabs->child(2)->state().selected);
    heard.clear();
    QAccessibleInterface* first = tabs->child(0);
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(offTold(2));
    EXPECT_FALSE(offTold(0));
}

}  // namespace
