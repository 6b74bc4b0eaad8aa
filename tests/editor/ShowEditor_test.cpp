#include "controls/CustomBevel.h"
#include "core/Cell.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "engine/RunSupport.h"
#include "memview/WMemory.h"
#include "memview/lbProgramMemory.h"
#include "shell/AppActions.h"
#include "shell/QtDialogs.h"
#include "shell/StartedApp.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"

#include <QComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

namespace {

using Ctl = EditorControls::Id;

// The three Show Editor commands on the running application.
struct ShowEditorTest : StartedApp {
    WEditors* open(MenuId command) {
        choose(command);
        WEditors* editor = app->editor();
        EXPECT_NE(editor, nullptr) << command;
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor)) << command;
        }
        return editor;
    }
    void TearDown() override {
        if (WEditors* editor = app->editor()) editor->BuClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StartedApp::TearDown();
    }
};

TEST_F(ShowEditorTest, EachMenuOpensTheEditorOnItsPage) {
    const struct {
        MenuId command;
        int page;
        const char* caption;
    } cases[] = {
        {MenuId::MPrgEditor, 0, "Print Program"},
        {MenuId::MOvlEditor, 1, "Print Overlay"},
        {MenuId::MModEditor, 2, "Print Module"},
    };
    for (const auto& c : cases) {
        WEditors* editor = open(c.command);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible()) << c.command;
        EXPECT_EQ(editor->CurrPage(), c.page) << c.command;
        EXPECT_EQ(editor->TabPanel1()->currentIndex(), c.page) << c.command;
        app->EnableMenuItems();
        EXPECT_EQ(item(MenuId::MFilePrint)->text(), c.caption);
        editor->BuClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app->editor(), nullptr);
        EXPECT_EQ(item(MenuId::MFilePrint)->text(), "Print...");
    }
}

TEST_F(ShowEditorTest, AnOpenEditorIsReusedAndKeepsItsItems) {
    addCurrentProgram(m(), {"LBL\"A\""});
    m().calc.userMemory().Prg[0]->NeedSave = true;  // kept by the opening
    WEditors* editor = open(MenuId::MPrgEditor);
    ASSERT_NE(editor, nullptr);
    const ProgramPtr edited = editor->session().P();
    EXPECT_EQ(edited, m().calc.userMemory().Prg[0]);
    EXPECT_TRUE(edited->NeedSave);
    EXPECT_EQ(m().calc.currMod, 0);

    m().calc.currPrg = -1;  // the pointer moves behind the editor
    EXPECT_EQ(app->showEditor(2), editor);
    EXPECT_EQ(editor->CurrPage(), 2);
    EXPECT_EQ(editor->session().P(), edited);
    EXPECT_TRUE(editor->bevel(Ctl::beDel, 0)->isEnabled());
}

TEST_F(ShowEditorTest, TheEditorSharesTheMenuBarAndTakesOverPrint) {
    WEditors* editor = open(MenuId::MOvlEditor);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->menuBar(), nullptr);
    EXPECT_EQ(editor->menuBar()->actions().size(), bar().menus().size());
    EXPECT_EQ(editor->content()->mapTo(editor, QPoint(0, 0)).y(),
              editor->height() - WEditors::kSize.height());
    EXPECT_EQ(QApplication::activeModalWidget(), editor);

    app->EnableMenuItems();
    for (MenuId off :
         {MenuId::MenuProgram, MenuId::MenuOverlays, MenuId::MenuModules, MenuId::MFileQuit,
          MenuId::MEditPref, MenuId::MEditAbout, MenuId::MViewPrinter, MenuId::MOvlEditor})
        EXPECT_FALSE(item(off)->isEnabled()) << off;
    EXPECT_TRUE(item(MenuId::MFilePrint)->isEnabled());
    EXPECT_TRUE(item(MenuId::MFileExport)->isEnabled());

    // Print runs the editor's handler, not the application's print command:
    // a new overlay has nothing to print.
    QSignalSpy ran(&app->actions(), &AppActions::commandRun);
    const int beeps = f.beep->count;
    choose(MenuId::MFilePrint);
    EXPECT_EQ(ran.count(), 0);
    EXPECT_EQ(f.dialogs->messages, QStringList({"There is nothing to Print"}));
    EXPECT_EQ(f.beep->count, beeps + 1);

    // Closed, the menus are the calculator's again.
    editor->BuClose_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->EnableMenuItems();
    EXPECT_TRUE(item(MenuId::MenuProgram)->isEnabled());
    EXPECT_TRUE(item(MenuId::MFileQuit)->isEnabled());
}

// One of the editor's message boxes takes the activation while it asks, but
// the editor stays in front as far as the menus go: the calculator's
// Programs, Overlays and Modules menus and Quit stay off behind the box, as
// behind the editor. A box over the calculator leaves them on.
TEST_F(ShowEditorTest, TheCalculatorsMenusStayOffBehindTheEditorsMessageBoxes) {
    addCurrentProgram(m(), {"LBL\"A\"", "RTN"});
    m().calc.userMemory().Prg[0]->Name = "A";
    WEditors* editor = open(MenuId::MPrgEditor);
    ASSERT_NE(editor, nullptr);
    const MenuId off[] = {MenuId::MenuProgram, MenuId::MenuOverlays, MenuId::MenuModules,
                          MenuId::MFileQuit};
    // The items found on while the box was active, after the update its
    // focus brought and after the one a menu's opening brings.
    QStringList on;
    int boxes = 0;
    // Each box is the one the application shows (QtDialogs), over the
    // active window; the menus are read once it is active, then it is
    // answered by Escape.
    const auto showBox = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ++boxes;
            EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }));
            for (int update = 0; update < 2; ++update) {
                if (update == 1) app->EnableMenuItems();
                for (MenuId id : off)
                    if (item(id)->isEnabled()) on << MenuIds::name(id);
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QtDialogs().message(QStringLiteral("The box"));
    };
    f.dialogs->whileOpen = showBox;
    const struct {
        const char* name;
        std::function<void()> press;
    } cases[] = {
        {"Check Syntax", [&] { editor->beCheckPRG_Action(); }},
        {"Delete", [&] { editor->beDel_Action(0); }},
        {"a commit question",
         [&] {
             editor->session().markProgram();
             editor->beNew_Action(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        on.clear();
        boxes = 0;
        c.press();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(on, QStringList());
        // The window manager gives the activation back.
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }));
        app->EnableMenuItems();
        for (MenuId id : off)
            EXPECT_FALSE(item(id)->isEnabled()) << id;
    }

    f.dialogs->whileOpen = nullptr;
    f.dialogs->answers = {1};  // Discard
    editor->BuClose_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app->editor(), nullptr);
    host()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == host(); }));
    on.clear();
    showBox();
    // Over the calculator's own window a box holds every command off too,
    // until it is answered.
    EXPECT_EQ(on, QStringList());
    app->EnableMenuItems();
    for (MenuId id : off)
        EXPECT_TRUE(item(id)->isEnabled()) << id;
}

// The editor holds the application while it is open: a click on the desktop
// takes the activation from the application, but the menus stay as the
// editor set them, and so they are when the activation comes back.
TEST_F(ShowEditorTest, TheEditorsMenusStayAsTheyAreWhileTheApplicationIsInactive) {
    WEditors* editor = open(MenuId::MOvlEditor);
    ASSERT_NE(editor, nullptr);
    const MenuId off[] = {MenuId::MenuProgram, MenuId::MenuOverlays, MenuId::MenuModules,
                          MenuId::MFileQuit};
    const auto checkMenus = [&](const char* when) {
        SCOPED_TRACE(when);
        for (MenuId id : off)
            EXPECT_FALSE(item(id)->isEnabled()) << id;
        EXPECT_TRUE(item(MenuId::MFilePrint)->isEnabled());
        EXPECT_EQ(item(MenuId::MFilePrint)->text(), "Print Overlay");
    };
    app->EnableMenuItems();
    checkMenus("in front");
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    app->EnableMenuItems();
    checkMenus("the desktop clicked");
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    checkMenus("back");
}

TEST_F(ShowEditorTest, QuitAsksTheEditorsPromptsFirst) {
    addCurrentProgram(m(), {"LBL\"A\""});
    m().calc.userMemory().Prg[0]->Name = "A";
    auto module = std::make_shared<ModuleClass>();
    module->Name = "Tools";
    module->NeedSave = true;
    m().calc.CModules.push_back(module);
    WEditors* editor = open(MenuId::MPrgEditor);
    ASSERT_NE(editor, nullptr);
    editor->session().markProgram();

    // Cancel at the program's prompt: nothing closes.
    f.dialogs->answers = {2};
    app->QuitSequence();
    EXPECT_EQ(f.dialogs->questions, QStringList({"Do you want to save changes to Program\nA ?"}));
    EXPECT_NE(app->editor(), nullptr);
    EXPECT_FALSE(exitCode.has_value());

    // Save there, Discard at the module: the module is asked about once.
    f.dialogs->questions.clear();
    f.dialogs->answers = {0, 1};
    app->QuitSequence();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.dialogs->questions, QStringList({"Do you want to save changes to Program\nA ?",
                                                 "Save changes to Application Module:\nTools ?"}));
    EXPECT_EQ(app->editor(), nullptr);
    EXPECT_EQ(exitCode, 0);
}

// Save To Memory shows the program in the Select Program menu and in the
// memory viewer's tree at once, while the editor stays open.
TEST_F(ShowEditorTest, ACommitReachesTheMenuAndTheViewerBeforeTheEditorCloses) {
    choose(MenuId::MViewRegisters);
    WMemory* viewer = app->openViewer();
    ASSERT_NE(viewer, nullptr);
    WEditors* editor = open(MenuId::MPrgEditor);
    ASSERT_NE(editor, nullptr);
    f.clock->advance(0);
    QMenu* programs = bar().menu(MenuId::MPrgSelect);
    ASSERT_NE(programs, nullptr);
    emit programs->aboutToShow();
    EXPECT_TRUE(programs->actions().isEmpty());
    const QAbstractItemModel* tree = viewer->lbProgram()->model();
    EXPECT_EQ(tree->rowCount(), 0);

    const QString name = editor->session().P()->Name;
    editor->beSaveMem_Action(0);
    f.clock->advance(0);  // the end of the click's event

    EXPECT_EQ(app->editor(), editor);
    EXPECT_TRUE(editor->isVisible());
    // The menu follows the change notice, unopened.
    EXPECT_EQ(captions(programs->actions()),
              QStringList({"Program Memory", QStringLiteral("    ") + name}));
    ASSERT_EQ(tree->rowCount(), 1);
    EXPECT_EQ(tree->index(0, 0).data().toString(), name);
}

// What the calculator was doing stays as it was through a look at the
// editor, whatever the editor showed or stored meanwhile: after GTO and SST,
// R/S goes on from the line the step stopped at; a program halted at STOP in
// a subroutine goes on and returns into its caller.
TEST_F(ShowEditorTest, ALookAtTheEditorLeavesThePointerAndAHaltedRunAsTheyWere) {
    using namespace Key;
    constexpr int kGto = 34, kSst = 35;  // shifted RCL; SST
    constexpr int kA = 11, kM = 34;      // on the ALPHA keyboard
    const struct {
        const char* name;
        std::function<void(WEditors&)> look;
    } looks[] = {
        {"nothing changed", [](WEditors&) {}},
        {"another program chosen, every page shown",
         [](WEditors& e) {
             QComboBox* programs = e.puSelect(0);
             programs->setCurrentIndex(0);
             emit programs->activated(0);
             for (int page : {1, 2, 0})
                 e.TabPanel1()->setCurrentIndex(page);
         }},
        {"the program saved to memory, a new one stored and duplicated",
         [](WEditors& e) {
             e.beSaveMem_Action(0);
             e.beNew_Action(0);
             e.beSaveMem_Action(0);
             e.beDuplicate_Action(0);
             e.beNew_Action(2);
         }},
    };
    const struct {
        const char* name;
        QStringList first, second;
        std::function<void(Machine&)> keyed;
        double x, y;  // after R/S
    } runs[] = {
        // X 10 from the step's line on (Y the LAST X of 0); 3 when R/S
        // finds no program.
        {"GTO and SST",
         {"LBL\"A\"", "99", "RTN"},
         {"LBL\"M\"", "5", "LASTX", "10", "RTN"},
         [&](Machine& m) {
             press(m, {D3, Shift, kGto, Alpha, kM, Alpha, kSst});
         },
         10,
         0},
        // A calls M, which stops after 2; on, 3 and back in A, 1 +.
        {"halted in a subroutine",
         {"LBL\"A\"", "XEQ\"M\"", "1", "+", "RTN"},
         {"LBL\"M\"", "2", "STOP", "3", "RTN"},
         [&](Machine& m) {
             press(m, {Xeq, Alpha, kA, Alpha});
         },
         4,
         2},
    };
    for (const auto& run : runs) {
        for (const auto& look : looks) {
            SCOPED_TRACE(std::string(run.name) + ", " + look.name);
            m().calc.userMemory().Prg.clear();
            addProgram(m(), 0, run.first);
            const ProgramPtr called = addProgram(m(), 0, run.second);
            run.keyed(m());
            runToEnd(*f.clock, m());
            const VarsCalculator& c = m().calc;
            const std::array before = {c.currMod,
                                       c.currPrg,
                                       c.currLine,
                                       called->BackModIndex,
                                       called->BackPrgIndex,
                                       called->BackLineIndex};
            ASSERT_EQ(c.currPrg, 1);

            WEditors* editor = open(MenuId::MPrgEditor);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->session().P(), called);
            f.dialogs->answers = {1, 1, 1};  // Discard, if asked
            look.look(*editor);
            const std::array open = {c.currMod,
                                     c.currPrg,
                                     c.currLine,
                                     called->BackModIndex,
                                     called->BackPrgIndex,
                                     called->BackLineIndex};
            EXPECT_EQ(open, before);
            editor->BuClose_Action();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(app->editor(), nullptr);
            EXPECT_EQ(c.currMod, before[0]);
            EXPECT_EQ(c.currPrg, before[1]);
            EXPECT_EQ(c.currLine, before[2]);

            press(m(), {RunStop});
            runToEnd(*f.clock, m());
            EXPECT_EQ(Cell::value(c.Stack[VarsCalculator::X]), run.x);
            EXPECT_EQ(Cell::value(c.Stack[VarsCalculator::Y]), run.y);
        }
    }
}

}  // namespace
