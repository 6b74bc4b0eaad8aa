#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/NumberFormat.h"
#include "editor/WEditors.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "printer/WPrinting.h"
#include "shell/AppActions.h"
#include "shell/StartedApp.h"
#include "support/KeyPress.h"
#include "support/TestMachine.h"

#include <QCheckBox>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using MenusTest = StartedApp;

}  // namespace

// The steps stop at the ends of the range (50 stays 50, 300 stays 300), while the three fixed
// sizes ignore where they start: Small takes 120 straight to 50.
TEST_F(MenusTest, SizeCommandsSetTheScaleAndRefitTheWindow) {
    const struct {
        MenuId item;
        int from, to;
    } cases[] = {
        {MenuId::MViewDecrease, 50, 50},   {MenuId::MViewDecrease, 55, 50},
        {MenuId::MViewDecrease, 100, 95},  {MenuId::MViewIncrease, 100, 105},
        {MenuId::MViewIncrease, 150, 155}, {MenuId::MViewIncrease, 300, 300},
        {MenuId::MViewSmall, 120, 50},     {MenuId::MViewNormal, 50, 75},
        {MenuId::MViewFull, 75, 100},      {MenuId::MViewFull, 100, 100},
    };
    for (const auto& c : cases) {
        m().sim.Scale = c.from;
        // The scale was written directly, past any command, so the window is first fitted to the
        // starting value; the fit checked below then belongs to the command.
        app->hosts().refit();
        choose(c.item);
        EXPECT_EQ(m().sim.Scale, c.to) << c.item << " at " << c.from;
        expectFitted(c.item);
    }
}

TEST_F(MenusTest, LayoutAndPaperTapeChosenTwiceRestoreTheWindow) {
    // The width expected for the tape below is in pixels, so the scale is pinned before the size
    // is noted.
    m().sim.Scale = 100;
    app->hosts().refit();
    const QSize before = host()->size();

    choose(MenuId::MViewPrinter);
    EXPECT_TRUE(m().flag(Flags::Printer));
    // The tape adds width only; the height has to stay as it was.
    EXPECT_EQ(host()->size(), before + QSize(270, 0));
    EXPECT_TRUE(item(MenuId::MViewPrinter)->isChecked());
    choose(MenuId::MViewPrinter);
    EXPECT_FALSE(m().flag(Flags::Printer));
    EXPECT_EQ(host()->size(), before);
    EXPECT_FALSE(item(MenuId::MViewPrinter)->isChecked());

    choose(MenuId::MViewLayOut);
    EXPECT_TRUE(m().sim.bLayOut);
    expectFitted("horizontal");
    EXPECT_TRUE(item(MenuId::MViewLayOut)->isChecked());
    choose(MenuId::MViewLayOut);
    EXPECT_FALSE(m().sim.bLayOut);
    EXPECT_EQ(host()->size(), before);

    choose(MenuId::MViewShowKey);
    EXPECT_TRUE(m().sim.bButHelp);
    EXPECT_TRUE(item(MenuId::MViewShowKey)->isChecked());
    // The key help is a mode without a panel of its own, so the window keeps its size.
    EXPECT_EQ(host()->size(), before);
}

TEST_F(MenusTest, AViewCommandLeavesAnEntryInTheDisplay) {
    // 1 then 2: a number being keyed in.
    for (int code : {72, 73}) {
        // ButDown and ButUp take a key's index in the table, not its code, hence the conversion.
        Calculator::ButDown(m(), KeyTable::indexOfCode(code));
        Calculator::ButUp(m(), KeyTable::indexOfCode(code));
    }
    const QString shown = Calculator::DisplayText(m());
    // The underscore is the sign of an open entry. Without one the comparisons below could pass
    // while proving nothing.
    ASSERT_TRUE(shown.contains(QStringLiteral("12_"))) << shown.toStdString();
    for (MenuId name :
         {MenuId::MViewFull, MenuId::MViewPrinter, MenuId::MViewLayOut, MenuId::MViewShowKey}) {
        // The commands add up: the tape, for example, is shown on a window already set to full
        // size, and the entry has to outlive the whole series.
        choose(name);
        EXPECT_EQ(Calculator::DisplayText(m()), shown) << name;
    }
}

// The commands a user may run in the middle of keying, each followed by
// what the user does in it (a cancel, a file chosen).
struct MidEntryCommand {
    // More than a label for failures: ALineBeingKeyedIsTheUsersWhateverTheCommand compares it to
    // pick the expected listing and clipboard, so a renamed row needs the same change there.
    const char* name;
    // Takes the fixture as an argument because the table is built outside any test and has no
    // application of its own.
    std::function<void(MenusTest&)> run;
};

// Has to be called before the command that opens the window. The zero timer fires once an event
// loop runs, which is the window's own loop inside choose; queued after choose, it would come too
// late to close anything.
void cancelThePrintingWindow() {
    QTimer::singleShot(0, [] {
        if (auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget()))
            w->buCancel()->click();
    });
}

// The rows that open a file chooser queue no answer. They count on the test having emptied
// f.dialogs->files, which makes the chooser return as cancelled.
const MidEntryCommand kCancelled[] = {
    {"Print, cancelled",
     [](MenusTest& t) {
         cancelThePrintingWindow();
         t.choose(MenuId::MFilePrint);
     }},
    {"Export, cancelled",
     [](MenusTest& t) {
         cancelThePrintingWindow();
         t.choose(MenuId::MFileExport);
     }},
    {"Import, cancelled", [](MenusTest& t) { t.choose(MenuId::MFileImport); }},
    {"Load Memory, cancelled", [](MenusTest& t) { t.choose(MenuId::MFileLoadMem); }},
    {"Save Memory, cancelled", [](MenusTest& t) { t.choose(MenuId::MFileSaveAll); }},
    {"Load Program, cancelled", [](MenusTest& t) { t.choose(MenuId::MPrgLoad); }},
    {"Load Overlay, cancelled", [](MenusTest& t) { t.choose(MenuId::MOvlLoad); }},
    {"Load Module, cancelled", [](MenusTest& t) { t.choose(MenuId::MModLoad); }},
    {"Show Editor, Close Editor",
     [](MenusTest& t) {
         t.choose(MenuId::MPrgEditor);
         ASSERT_NE(t.app->editor(), nullptr);
         t.app->editor()->BuClose_Action();
         // The closed editor is freed by a deferred delete. Sending that event now makes sure the
         // editor is gone before the next keys are pressed.
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
     }},
    {"Copy", [](MenusTest& t) { t.choose(MenuId::MEditCopy); }},
};

// hello, a command that ends with nothing changed, c: the ALPHA register
// goes on (HELLOC); 12, the command, 3 ENTER: X is 123.
TEST_F(MenusTest, ACommandThatChangesNothingLeavesTheEntryOpen) {
    for (const MidEntryCommand& command : kCancelled) {
        SCOPED_TRACE(command.name);
        f.dialogs->files.clear();
        press(m(), {Key::Alpha, 23, 15, 33, 33, 42});
        command.run(*this);
        // Key 13 types the C and the second Alpha leaves ALPHA mode, so that the digits below are
        // keyed as a number.
        press(m(), {13, Key::Alpha});
        EXPECT_EQ(m().calc.AlphaReg, "HELLOC");

        press(m(), {Key::D1, Key::D2});
        command.run(*this);
        // Had the command closed the entry, 3 would have begun a number of its own and X would be
        // 3.
        press(m(), {Key::D3, Key::Enter});
        EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::X]), 123);
        // ENTER copies X into Y, so both hold the finished number.
        EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::Y]), 123);
    }
}

// PRGM mode, 3 4: the line 01 34 is being keyed; then a command, 5 and PRGM
// again. A command that changes nothing leaves the line being keyed (345);
// Cut and Clear take it away; a command that acts, or shows the program
// memory, records it first, so that a memory file saved holds it.
TEST_F(MenusTest, ALineBeingKeyedIsTheUsersWhateverTheCommand) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("line.mzt"));
    // Lists the first program, or nothing when no program exists, so that a lost line shows as a
    // failed comparison and not as a read past the end.
    const auto listing = [](const Machine& machine) {
        const auto& programs = machine.calc.userMemory().Prg;
        return programs.empty() ? QStringList() : programs[0]->Listing;
    };
    struct Row {
        MidEntryCommand command;
        QStringList listing;
        QString clipboard;
    };
    std::vector<Row> rows;
    for (const MidEntryCommand& command : kCancelled) {
        // A string_view makes the comparisons below compare the text; with plain char pointers
        // they would compare addresses.
        const std::string_view name = command.name;
        // The editor shows the program memory with the line in it.
        rows.push_back(
            {command,
             name == "Show Editor, Close Editor" ? QStringList{"34", "5"} : QStringList{"345"},
             name == "Copy" ? "34" : "old"});
    }
    // Cut takes the open 34 to the clipboard, so the 5 keyed afterwards stands alone. Clear, in
    // the next row, drops it and leaves the clipboard as it was.
    rows.push_back({{"Cut", [](MenusTest& t) { t.choose(MenuId::MEditCut); }}, {"5"}, "34"});
    rows.push_back({{"Clear", [](MenusTest& t) { t.choose(MenuId::MEditClear); }}, {"5"}, "old"});
    rows.push_back({{"Save Memory File, All",
                     [&](MenusTest& t) {
                         // A path placed here is the chooser's answer, so this time the command
                         // goes through.
                         t.f.dialogs->files = {file};
                         t.choose(MenuId::MFileSaveAll);
                     }},
                    {"34", "5"},
                    "old"});
    rows.push_back({{"Export to a file",
                     [&](MenusTest& t) {
                         t.f.dialogs->files = {dir.filePath(QStringLiteral("export.txt"))};
                         // The timer works inside the export window's loop: it ticks the programs,
                         // which the check of the exported text needs, and starts the export.
                         QTimer::singleShot(0, [] {
                             auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget());
                             if (!w) return;
                             w->cbProgram()->setChecked(true);
                             w->buDoIt()->click();
                         });
                         t.choose(MenuId::MFileExport);
                     }},
                    {"34", "5"},
                    "old"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command.name);
        // Rows share one machine, so each starts without programs and with no current program or
        // line; otherwise the listing would carry lines over from the row before.
        m().calc.userMemory().Prg.clear();
        m().calc.currPrg = m().calc.currLine = -1;
        f.dialogs->files.clear();
        // A known text, so that a command that should leave the clipboard alone can be told from
        // one that writes to it.
        f.clipboard->contents = QStringLiteral("old");
        press(m(), {Key::Prgm, Key::D3, Key::D4});
        row.command.run(*this);
        EXPECT_EQ(f.clipboard->contents, row.clipboard);
        // The 5 shows what became of the line: joined to it (345) if it was still open, a line of
        // its own (34, 5) if the command had recorded it.
        press(m(), {Key::D5, Key::Prgm});
        EXPECT_EQ(listing(m()), row.listing);
    }
    // The file was written before the 5 was keyed, so a second machine loading it finds 34 alone.
    // This proves that the line was recorded ahead of the save, not after it.
    TestMachine loaded;
    ASSERT_TRUE(General::LoadMemFile(*loaded, file));
    EXPECT_EQ(listing(*loaded), QStringList{"34"});
    QFile exported(dir.filePath(QStringLiteral("export.txt")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    EXPECT_TRUE(text.contains("Prg.Line(0000)\t34")) << text.toStdString();
}

TEST_F(MenusTest, ASecondWindowModeWithinTheDelayReplacesTheFirst) {
    // With speech on, a change of window is announced, which lets the test see that the dropped
    // one never took place.
    m().setFlag(Flags::Speech, true);
    choose(MenuId::MViewFloating);
    f.clock->advance(50);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);  // nothing yet
    choose(MenuId::MViewFrame);
    // Now 110 after the first choice and 60 after the second. The first would have acted by 100,
    // so a window still normal means that its delay was cancelled, not merely joined by another.
    f.clock->advance(60);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);  // the first one was dropped
    f.clock->advance(40);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Box);
    EXPECT_FALSE(said("Set Global Foating Window"));
    EXPECT_TRUE(said("Set No Frame Window"));
    // A long wait more, in case the dropped change were only late.
    f.clock->advance(500);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Box);

    // No bar in the frameless window, and the marks follow the new kind.
    EXPECT_EQ(host()->menuBar(), nullptr);
    expectFitted("frameless");
    EXPECT_TRUE(item(MenuId::MViewFrame)->isChecked());
    EXPECT_FALSE(item(MenuId::MViewFrame)->isEnabled());
    EXPECT_FALSE(item(MenuId::MViewDefault)->isChecked());
    EXPECT_TRUE(item(MenuId::MViewDefault)->isEnabled());

    choose(MenuId::MViewDefault);
    f.clock->advance(100);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);
    EXPECT_NE(host()->menuBar(), nullptr);
    expectFitted("back to normal");
    EXPECT_TRUE(item(MenuId::MViewDefault)->isChecked());
    EXPECT_FALSE(item(MenuId::MViewDefault)->isEnabled());
}

TEST_F(MenusTest, AContextualClickOnTheFaceOpensTheMenuAndItsChoiceRuns) {
    app->hosts().switchNow(HostWindow::Kind::Float);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    // Aimed at the USER key on purpose: the flag checked below would be set if the right click
    // also pressed the key under it.
    const QPoint key = face()->Bu(KeyTable::kUser)->geometry().center();
    QTest::mouseClick(host()->windowHandle(), Qt::RightButton, {}, key);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(m().flag(Flags::User));

    // Normal Window Mode from the floating window's menu switches back.
    QMenu* view = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == "View") view = a->menu();
    ASSERT_NE(view, nullptr);
    QAction* normal = nullptr;
    for (QAction* a : view->actions())
        if (a->objectName() == "MViewDefault") normal = a;
    // The pop-up holds the very same action as item() returns, not a copy, so its mark and enabled
    // state cannot differ between the two.
    ASSERT_EQ(normal, item(MenuId::MViewDefault));
    menu->close();
    normal->trigger();
    f.clock->advance(100);
    EXPECT_EQ(host()->kind(), HostWindow::Kind::Main);
}

// Choosing Quit only marks the machine as off. The saves, preferences before tape, and the exit
// follow once the clock moves, so the command itself can return first.
TEST_F(MenusTest, QuitStartsTheQuitSequence) {
    choose(MenuId::MFileQuit);
    EXPECT_TRUE(m().sim.bOFF);
    EXPECT_FALSE(exitCode.has_value());  // not inside the command
    f.clock->advance(10);
    EXPECT_EQ(calls, QStringList({"prefSave", "tapeSave"}));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(MenusTest, ShortcutsWorkInEveryWindowKind) {
    // Kind 2 is the frameless window, which has no menu bar, so the shortcut cannot depend on one
    // being there.
    for (int W : {0, 2}) {
        app->hosts().switchNow(HostWindow::Kind(W));
        host()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host())) << W;
        // Compared with the value before the key, not with a fixed one, since the first pass
        // leaves the flag changed for the second.
        const bool before = m().flag(Flags::Printer);
        QTest::keyClick(face(), Qt::Key_T, Qt::ControlModifier);
        EXPECT_NE(m().flag(Flags::Printer), before) << W;
    }
}

TEST_F(MenusTest, FormatCommandsSetTheFlagsAndOnlyRedrawTheDisplay) {
    // From the highest bit to the lowest, so that the four flags spell the number of decimals in
    // binary: 7 is 0111, and 9 is 1001.
    const int digits[] = {Flags::Digits8, Flags::Digits4, Flags::Digits2, Flags::Digits1};
    const struct {
        int index;
        bool flags[4];  // 36 .. 39
    } decimals[] = {
        {0, {false, false, false, false}}, {1, {false, false, false, true}},
        {4, {false, true, false, false}},  {7, {false, true, true, true}},
        {8, {true, false, false, false}},  {9, {true, false, false, true}},
    };
    for (const auto& d : decimals) {
        // With the four flags set beforehand, a command that only sets flags would fail: choosing
        // 4 has to clear the other three.
        for (int f : digits)
            m().setFlag(f, true);
        choose(MenuId::MDecimals, d.index);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m().flag(digits[i]), d.flags[i]) << d.index << " flag " << digits[i];
        EXPECT_TRUE(item(MenuId::MDecimals, d.index)->isChecked()) << d.index;
    }

    // Two flags make three formats: scientific is the one with neither set.
    const struct {
        MenuId item;
        bool fix, eng;
    } formats[] = {{MenuId::MForEng, false, true},
                   {MenuId::MForFix, true, false},
                   {MenuId::MForSci, false, false}};
    for (const auto& c : formats) {
        choose(c.item);
        EXPECT_EQ(m().flag(Flags::Fix), c.fix) << c.item;
        EXPECT_EQ(m().flag(Flags::Eng), c.eng) << c.item;
        // The last choice above was 9, which is 8 and 1; changing the format must not disturb
        // those digits.
        EXPECT_TRUE(m().flag(Flags::Digits8) && m().flag(Flags::Digits1)) << c.item;  // kept
        EXPECT_TRUE(item(c.item)->isChecked()) << c.item;
    }

    // An entry stays open; the display shows it as before.
    Calculator::ButDown(m(), KeyTable::indexOfCode(72));
    Calculator::ButUp(m(), KeyTable::indexOfCode(72));
    const QString shown = Calculator::DisplayText(m());
    for (MenuId name : {MenuId::MForFix, MenuId::MForEng}) {
        choose(name);
        EXPECT_TRUE(m().sim.bNedit) << name;
        EXPECT_EQ(Calculator::DisplayText(m()), shown) << name;
    }
    choose(MenuId::MDecimals, 2);
    EXPECT_TRUE(m().sim.bNedit);
    // X itself shows in the new format once the entry is closed.
    choose(MenuId::MForFix);
    // ENTER closes the entry, leaving 1 in X, shown with the two decimals chosen above.
    Calculator::ButDown(m(), KeyTable::indexOfCode(41));
    Calculator::ButUp(m(), KeyTable::indexOfCode(41));
    const QString fix2 = Calculator::DisplayText(m());
    choose(MenuId::MDecimals, 3);
    // No key is pressed in between, so the command itself has to redraw the number.
    EXPECT_NE(Calculator::DisplayText(m()), fix2);
    EXPECT_EQ(Calculator::DisplayText(m()), General::FNum(m(), Decimal(1), false));
}

TEST_F(MenusTest, ShowMemoryContentAndTheKeysHelpAreMarked) {
    choose(MenuId::MViewRegisters);
    EXPECT_TRUE(app->settings().bMemView);
    EXPECT_TRUE(item(MenuId::MViewRegisters)->isChecked());
    choose(MenuId::MViewRegisters);
    EXPECT_FALSE(app->settings().bMemView);
    EXPECT_FALSE(item(MenuId::MViewRegisters)->isChecked());

    // With the help on, a key shows its functions when the mouse enters it.
    Teclas* key = face()->Bu(KeyTable::indexOfCode(72));
    choose(MenuId::MViewShowKey);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(key, &enter);
    EXPECT_TRUE(key->toolTip().startsWith("Functions Assigned :")) << key->toolTip().toStdString();
    choose(MenuId::MViewShowKey);
    // The tip is renewed when the mouse enters, so a second enter is sent before the old text is
    // expected to be gone.
    QApplication::sendEvent(key, &enter);
    EXPECT_TRUE(key->toolTip().isEmpty());
}

// The File, Edit and Programs commands reach their work through the bar.
TEST_F(MenusTest, FileEditAndProgramItemsRunTheirCommands) {
    // 1, 2, ENTER.
    for (int code : {72, 73, 41}) {
        Calculator::ButDown(m(), KeyTable::indexOfCode(code));
        Calculator::ButUp(m(), KeyTable::indexOfCode(code));
    }
    choose(MenuId::MEditCopy);
    // X holds 12, copied as a mantissa with nine decimals and an exponent: 1.2 times ten.
    EXPECT_EQ(f.clipboard->text(), QStringLiteral("+1.200000000E+01"));

    choose(MenuId::MEditReset);
    EXPECT_TRUE(m().calc.DispReg.endsWith(QStringLiteral("MEMORY LOST")));

    // A cancelled chooser does nothing at all.
    choose(MenuId::MFileLoadMem);
    choose(MenuId::MPrgLoad);
    EXPECT_TRUE(f.dialogs->messages.isEmpty());

    choose(MenuId::MEditAbout);
    QWidget* about = nullptr;
    // Choosing About returns with its window still open, so it is looked up among the visible
    // top-level windows by class name, then closed so that it does not outlast the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("WAbout")) about = w;
    ASSERT_NE(about, nullptr);
    about->close();
}
