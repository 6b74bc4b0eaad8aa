#include "controls/CustomBevel.h"
#include "controls/ExpandLB.h"
#include "controls/GridCursor.h"
#include "controls/SdEditField.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "face/Teclas.h"
#include "keyequiv/Wkeys.h"
#include "keyequiv/WkeysKey.h"
#include "memview/WMemory.h"
#include "printer/WPrinting.h"
#include "shell/AppActions.h"
#include "shell/QtDialogs.h"
#include "shell/StartedApp.h"
#include "shell/WAbout.h"
#include "shell/WPref.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

struct ModalWindowsTest : StartedApp {
    // The named items of the bar that read as enabled.
    std::string enabledItems() {
        QStringList on;
        for (QAction* a : bar().namedItems())
            if (a->isEnabled()) on << a->objectName();
        return on.join(QLatin1Char(' ')).toStdString();
    }
    // What a screen reader reads of the File menu's item of that caption.
    QAccessibleInterface* fileItem(const QString& caption) {
        QAccessibleInterface* menu =
            QAccessible::queryAccessibleInterface(bar().menu(MenuId::MenuFile));
        for (int i = 0; menu && i < menu->childCount(); ++i)
            if (menu->child(i) && menu->child(i)->text(QAccessible::Name) == caption)
                return menu->child(i);
        return nullptr;
    }
    static QList<WPrinting*> printingWindows() {
        QList<WPrinting*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<WPrinting*>(w); p && p->isVisible()) list << p;
        return list;
    }
    // Asks for something that must not open a window over the open one: what
    // does open meanwhile is counted and closed, so that the test goes on.
    int windowsWhile(WPrinting* open, const std::function<void()>& ask) {
        int seen = 0;
        QTimer::singleShot(0, [&] {
            const QList<WPrinting*> windows = printingWindows();
            seen = int(windows.size());
            for (WPrinting* w : windows)
                if (w != open) w->reject();
        });
        ask();
        QTest::qWait(10);
        return seen;
    }
};

// The application on the platform's message boxes and choosers, each with an
// event loop of its own, answered by the test from inside that loop.
struct QuestionsOverWindowsTest : StartedApp {
    FakeServices platform;
    std::vector<std::unique_ptr<QTimer>> watches;

    void SetUp() override {
        platform.services.dialogs = std::make_unique<QtDialogs>();
        start(platform);
    }
    void TearDown() override {
        watches.clear();
        StartedApp::TearDown();
    }
    // Runs act once, from its own event loop, on the next modal window that
    // is of kind W and whose text or title starts with text, once it is
    // active.
    template <typename W>
    void onOpen(const QString& text, std::function<void(W*)> act) {
        auto timer = std::make_unique<QTimer>();
        QTimer* t = timer.get();
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, t, [t, text, act] {
            auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
            if (!w || QApplication::activeWindow() != w) return;
            const auto* box = qobject_cast<QMessageBox*>(w);
            if (!(box ? box->text() : w->windowTitle()).startsWith(text)) return;
            t->stop();
            act(w);
        });
        t->start();
        watches.push_back(std::move(timer));
    }
    static void answer(QMessageBox* box, const QString& caption) {
        for (QAbstractButton* b : box->buttons()) {
            if (b->text().remove(QLatin1Char('&')) == caption) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    // A screen reader's Toggle of a control that keeps a state: a check box,
    // a radio or mode button.
    static void toggleThroughTree(QAbstractButton* button) {
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->actionInterface(), nullptr);
        b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    // A module with changes the file lacks, plugged after the others.
    ModulePtr plugChanged(const QString& name) {
        auto module = std::make_shared<ModuleClass>();
        module->Name = name;
        module->NeedSave = true;
        m().calc.CModules.push_back(module);
        return module;
    }
    static QPushButton* buttonOf(QWidget* window, const QString& caption) {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == caption) return b;
        return nullptr;
    }
    // Every question that opens over first is answered, a message box with
    // the first of captions it has, a chooser cancelled, and what it asked
    // kept in asked: a question that must never open.
    void answerOver(QDialog* first, const QStringList& captions, QStringList& asked) {
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [&asked, first, captions] {
            auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!question || question == first || QApplication::activeWindow() != question) return;
            auto* box = qobject_cast<QMessageBox*>(question);
            asked << (box ? box->text() : question->windowTitle());
            for (const QString& caption : captions)
                for (QAbstractButton* b : box ? box->buttons() : QList<QAbstractButton*>())
                    if (b->text().remove(QLatin1Char('&')) == caption) return b->click();
            question->reject();
        });
        timer->start(5);
        watches.push_back(std::move(timer));
    }
    // A screen reader's press of a menu item of the main window's bar.
    void pressMenuItem(MenuId menu, const QString& caption) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar().menu(menu));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            if (item && item->text(QAccessible::Name) == caption) {
                item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QTest::qWait(10);
                return;
            }
        }
        ADD_FAILURE() << "no item " << caption.toStdString();
    }
    // A screen reader's press of the editor's tab of that caption.
    static void pressTab(WEditors* editor, const QString& caption) {
        QAccessibleInterface* tabs =
            QAccessible::queryAccessibleInterface(editor->TabPanel1()->tabBar());
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->childCount(); ++i) {
            if (tabs->child(i)->text(QAccessible::Name) == caption) {
                tabs->child(i)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }
    template <typename W>
    static W* shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
        return nullptr;
    }
};

}  // namespace

// File > Export opens the print and export window; behind it every menu item
// reads disabled and nothing opens a second window or runs a command, until
// Escape closes it as Cancel does.
TEST_F(ModalWindowsTest, BehindThePrintAndExportWindowNoCommandActs) {
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(enabledItems(), "");
        QAccessibleInterface* exportItem = fileItem(QStringLiteral("Export To Text File"));
        ASSERT_NE(exportItem, nullptr);
        EXPECT_TRUE(exportItem->state().disabled);

        const struct {
            const char* how;
            std::function<void()> ask;
        } asks[] = {
            {"assistive technology's press",
             [&] {
                 exportItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             }},
            {"the shortcut's action", [&] { item(MenuId::MFilePrint)->trigger(); }},
            {"the command itself", [&] { app->actions().dispatch(MenuId::MFileExport); }},
        };
        for (const auto& a : asks)
            EXPECT_EQ(windowsWhile(w, a.ask), 1) << a.how;
        // Nor does any other command act.
        const bool tape = m().flag(Flags::Printer);
        app->actions().dispatch(MenuId::MViewPrinter);
        app->actions().dispatch(MenuId::MEditReset);
        EXPECT_EQ(m().flag(Flags::Printer), tape);
        EXPECT_FALSE(m().calc.DispReg.contains(QStringLiteral("MEMORY LOST")));

        QTest::mouseClick(w->buCancel(), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        if (w->isVisible()) w->reject();
        checked = true;
    });
    choose(MenuId::MFileExport);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(item(MenuId::MFileExport)->isEnabled());
    EXPECT_TRUE(item(MenuId::MViewPrinter)->isEnabled());
}

// Preferences, About, a message, the machine's file choosers and Qt's own:
// the menus read off while each is open and on again once it closed.
TEST_F(ModalWindowsTest, BehindEveryModalWindowTheMenusAreOff) {
    const auto topLevel = [](const char* className) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(className)) return w;
        return nullptr;
    };
    // Reads the menus while a window or a chooser is open.
    std::string onBehind;
    const auto readBehind = [&] {
        app->EnableMenuItems();
        onBehind = enabledItems();
    };

    for (const char* window : {"WPref", "WAbout"}) {
        SCOPED_TRACE(window);
        choose(QLatin1String(window) == QLatin1String("WPref") ? MenuId::MEditPref
                                                               : MenuId::MEditAbout);
        QWidget* w = topLevel(window);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(enabledItems(), "");
        w->close();
        QTest::qWait(10);
        EXPECT_TRUE(item(MenuId::MEditAbout)->isEnabled());
    }

    // The machine's dialogs, whatever shows them (a platform's chooser may be
    // no window of the application at all).
    f.dialogs->whileOpen = readBehind;
    for (MenuId command : {MenuId::MFileLoadMem, MenuId::MPrgLoad, MenuId::MFileImport}) {
        onBehind = "not read";
        choose(command);
        EXPECT_EQ(onBehind, "") << command;
        EXPECT_TRUE(item(command)->isEnabled()) << command;
    }
    f.dialogs->whileOpen = nullptr;

    // Qt's own chooser and message box.
    for (const char* box : {"QFileDialog", "QMessageBox"}) {
        SCOPED_TRACE(box);
        onBehind = "not read";
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->inherits(box));
            readBehind();
            w->close();
        });
        if (QLatin1String(box) == QLatin1String("QFileDialog"))
            QtDialogs().openFile(QStringLiteral("Open"), QString());
        else
            QtDialogs().message(QStringLiteral("The box"));
        EXPECT_EQ(onBehind, "");
        app->EnableMenuItems();
        EXPECT_TRUE(item(MenuId::MFileLoadMem)->isEnabled());
    }
}

// A module with changes is open in the editor. Remove Module asks whether to
// delete it permanently, and while that box is open a screen reader presses
// Close Editor: the close is refused, nothing asks about the module, and once
// the box is answered the editor is open on the module as it was. Pressed
// again, Close Editor asks about the module and closes the editor.
TEST_F(QuestionsOverWindowsTest, CloseEditorWhileRemoveModulesBoxIsOpenIsRefused) {
    const ModulePtr module = plugChanged(QStringLiteral("Squares"));
    m().calc.currMod = 1;
    choose(MenuId::MModEditor);
    const QPointer<WEditors> editor = app->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_EQ(editor->session().Mo(), module);

    QStringList asked;
    onOpen<QMessageBox>("This action will permanently delete", [&](QMessageBox* box) {
        asked << box->text();
        pressThroughTree(editor->BuClose());
        EXPECT_TRUE(editor && editor->isVisible());
        answer(box, "Cancel");
    });
    onOpen<QMessageBox>("Save changes to Module", [&](QMessageBox* box) {
        asked << box->text();
        answer(box, "Discard");
    });
    QTest::mouseClick(editor->bevel(EditorControls::Id::beDel, 2), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    EXPECT_EQ(m().calc.CModules[1], module);
    EXPECT_TRUE(module->NeedSave);
    EXPECT_EQ(editor->session().Mo(), module);

    pressThroughTree(editor->BuClose());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith("Save changes to Module"));
}

// Every other window of the workbench that closes itself, with a question
// over it: a message the calculator shows while the window is in front, or
// the file chooser of the print and export window's own Export. While it is
// open, a screen reader's press of each button that closes the window does
// nothing: the window stays, and neither the settings nor the equivalences
// are stored. Once the question is answered, the press closes the window.
TEST_F(QuestionsOverWindowsTest, NoWindowClosesWhileAQuestionStandsOverIt) {
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        QStringList closers;
    } cases[] = {
        {"preferences",
         [&]() -> QWidget* {
             choose(MenuId::MEditPref);
             return shown<WPref>();
         },
         {"Ok", "Cancel"}},
        {"key equivalences",
         [&]() -> QWidget* {
             choose(MenuId::MEditPref);
             WPref* pref = shown<WPref>();
             if (!pref) return nullptr;
             pref->beKeys_Action();
             return pref->keysWindow();
         },
         {"Save", "Cancel"}},
        {"About",
         [&]() -> QWidget* {
             choose(MenuId::MEditAbout);
             return shown<WAbout>();
         },
         {"Close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const bool sound = m().sim.bSound;
        if (auto* pref = qobject_cast<WPref*>(w.data())) pref->cbSound()->setChecked(!sound);
        const QStringList equivalences = m().sim.KeyEquiv;
        if (auto* keys = qobject_cast<Wkeys*>(w.data())) {
            QTest::mouseClick(keys->k(0), Qt::LeftButton);
            keys->ClrClear_Action();
        }
        onOpen<QMessageBox>("A message", [&](QMessageBox* box) {
            for (const QString& caption : c.closers) {
                pressThroughTree(buttonOf(w, caption));
                EXPECT_TRUE(w && w->isVisible()) << caption.toStdString();
            }
            box->button(QMessageBox::Ok)->click();
        });
        m().dialogs().message(QStringLiteral("A message"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(m().sim.bSound, sound);
        EXPECT_EQ(m().sim.KeyEquiv, equivalences);

        pressThroughTree(buttonOf(w, c.closers.last()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        // The preferences stay behind the key equivalences.
        if (WPref* pref = shown<WPref>()) pref->buCancel_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The print and export window runs its own event loop; its Export opens
    // the file chooser over it.
    bool checked = false;
    onOpen<WPrinting>("", [&](WPrinting* w) {
        const QPointer<WPrinting> window = w;
        onOpen<QFileDialog>("", [&](QFileDialog* chooser) {
            pressThroughTree(w->findChild<QPushButton*>("buCancel"));
            pressThroughTree(w->findChild<QPushButton*>("buDoIt"));
            EXPECT_TRUE(window && window->isVisible());
            chooser->reject();
        });
        pressThroughTree(w->findChild<QPushButton*>("buDoIt"));
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        pressThroughTree(w->findChild<QPushButton*>("buCancel"));
        EXPECT_FALSE(window && window->isVisible());
        checked = true;
    });
    choose(MenuId::MFileExport);
    EXPECT_TRUE(checked);
}

// Three modules with changes are plugged, the editor shows the first on its
// module page. Remove Module asks whether to delete it permanently, and while
// that box is open a screen reader presses Remove Module again, New Module,
// Load Module and the Programs tab: none of them acts or asks anything. The
// Delete removes the module shown, and only that one: the next one, whose
// changes were never saved, stays plugged, still to be saved, and the page
// shows it.
TEST_F(QuestionsOverWindowsTest, ASecondRemoveModuleUnderTheFirstOnesQuestionIsRefused) {
    std::vector<ModulePtr> modules;
    for (const char* name : {"Roots", "Squares", "Cubes"})
        modules.push_back(plugChanged(QString::fromLatin1(name)));
    m().calc.currMod = 1;
    choose(MenuId::MModEditor);
    const QPointer<WEditors> editor = app->editor();
    ASSERT_TRUE(editor);
    editor->TabPanel1()->setCurrentIndex(2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_EQ(editor->session().Mo(), modules[0]);

    using Id = EditorControls::Id;
    QStringList asked;
    QStringList over;
    onOpen<QMessageBox>("This action will permanently delete", [&](QMessageBox* box) {
        asked << box->text();
        answerOver(box, {"Delete", "Discard"}, over);
        for (Id id : {Id::beDel, Id::beNew, Id::beLoad})
            pressThroughTree(editor->bevel(id, 2));
        pressTab(editor, QStringLiteral("Programs"));
        QTest::qWait(10);
        EXPECT_EQ(editor->TabPanel1()->currentIndex(), 2);
        answer(box, "Delete");
    });
    QTest::mouseClick(editor->bevel(Id::beDel, 2), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(over, QStringList());
    ASSERT_EQ(m().calc.CModules.size(), 3u);
    EXPECT_EQ(m().calc.CModules[1], modules[1]);
    EXPECT_EQ(m().calc.CModules[2], modules[2]);
    EXPECT_TRUE(modules[1]->NeedSave);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->session().Mo(), modules[1]);
    EXPECT_EQ(editor->TabPanel1()->currentIndex(), 2);
}

// The editor holds the keyboard and the mouse while it is open, and a
// question over it holds them too. A screen reader's press of the
// calculator's keys does nothing then, nor does its press of a menu item or
// of the editor's script toggle and tabs under Remove Program's question;
// once the editor is closed, the keys act again.
TEST_F(QuestionsOverWindowsTest, NoKeyOrMenuActsUnderTheEditorsQuestion) {
    const ModulePtr module = plugChanged(QStringLiteral("Squares"));
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("SQ");
    program->Listing = {QStringLiteral("ROM RB:SR(1) = SR(1) * SR(1)"), QStringLiteral("RTN")};
    m().calc.userMemory().Prg.push_back(program);
    m().calc.currPrg = 0;
    const QString x = m().calc.Stack[VarsCalculator::X];
    const auto pressKeys = [&](std::initializer_list<int> keys) {
        for (int key : keys) {
            QAccessibleInterface* k = QAccessible::queryAccessibleInterface(face()->Bu(key));
            ASSERT_NE(k, nullptr);
            k->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTest::qWait(10);
    };
    constexpr int kOne = 26, kTwo = 27, kSqrt = 2;

    choose(MenuId::MPrgEditor);
    const QPointer<WEditors> editor = app->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_EQ(editor->session().P(), program);
    pressKeys({kOne, kTwo});
    EXPECT_EQ(m().calc.Stack[VarsCalculator::X], x);

    CustomBevel* script = editor->bevel(EditorControls::Id::beRBScript);
    const bool scriptDown = script->isChecked();
    QStringList over;
    bool asked = false;
    onOpen<QMessageBox>("This action will permanently delete", [&](QMessageBox* box) {
        asked = true;
        answerOver(box, {"Discard"}, over);
        pressKeys({kOne, kTwo, kSqrt});
        pressMenuItem(MenuId::MenuModules, QStringLiteral("Unplug Current Module"));
        pressThroughTree(script);
        doFirstAction(script);  // its toggle action, which sends no click
        pressTab(editor, QStringLiteral("Overlays"));
        QTest::qWait(10);
        EXPECT_EQ(script->isChecked(), scriptDown);
        EXPECT_EQ(editor->TabPanel1()->currentIndex(), 0);
        answer(box, "Cancel");
    });
    QTest::mouseClick(editor->bevel(EditorControls::Id::beDel, 0), Qt::LeftButton);
    EXPECT_TRUE(asked);
    EXPECT_EQ(over, QStringList());
    EXPECT_EQ(m().calc.Stack[VarsCalculator::X], x);
    EXPECT_FALSE(m().sim.bNedit);
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    EXPECT_EQ(m().calc.CModules[1], module);
    EXPECT_EQ(m().calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(editor->session().P(), program);
    EXPECT_EQ(editor->TabPanel1()->currentIndex(), 0);

    editor->BuClose_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(editor);
    pressKeys({kTwo});
    EXPECT_TRUE(m().sim.bNedit);
}

// A marked module is current; Unplug Current Module asks whether to save it.
// Under that question the entries of Select Module read disabled in the tree,
// as their submenu does, and a screen reader's press of Program Memory
// changes nothing: the module stays current and the only one ticked, while
// the question stands and after its Cancel.
TEST_F(QuestionsOverWindowsTest, ASelectEntryPressedUnderAQuestionLeavesTheTicksAsTheyWere) {
    plugChanged(QStringLiteral("Squares"));
    m().calc.currMod = 1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar().built(); }));
    app->EnableMenuItems();
    // Each entry of Select Module: its name, "|x" ticked, "|off" disabled.
    const auto entries = [&] {
        QStringList list;
        QAccessibleInterface* menu =
            QAccessible::queryAccessibleInterface(bar().menu(MenuId::MModSelect));
        for (int i = 0; menu && i < menu->childCount(); ++i) {
            QAccessibleInterface* entry = menu->child(i);
            list << entry->text(QAccessible::Name) +
                        (entry->state().checked ? QStringLiteral("|x") : QString()) +
                        (entry->state().disabled ? QStringLiteral("|off") : QString());
        }
        return list;
    };
    ASSERT_EQ(entries(), QStringList({"Program Memory", "Squares|x"}));

    bool asked = false;
    onOpen<QMessageBox>("Save changes to Application Module", [&](QMessageBox* box) {
        asked = true;
        app->EnableMenuItems();
        EXPECT_FALSE(item(MenuId::MModSelect)->isEnabled());
        EXPECT_EQ(entries(), QStringList({"Program Memory|off", "Squares|x|off"}));
        QAccessibleInterface* menu =
            QAccessible::queryAccessibleInterface(bar().menu(MenuId::MModSelect));
        ASSERT_NE(menu, nullptr);
        menu->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(10);
        EXPECT_EQ(entries(), QStringList({"Program Memory|off", "Squares|x|off"}));
        EXPECT_EQ(m().calc.currMod, 1);
        answer(box, "Cancel");
    });
    choose(MenuId::MModDelSel);
    EXPECT_TRUE(asked);
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    EXPECT_EQ(m().calc.currMod, 1);
    EXPECT_EQ(entries(), QStringList({"Program Memory", "Squares|x"}));
    emit bar().menu(MenuId::MModSelect)->aboutToShow();
    EXPECT_EQ(entries(), QStringList({"Program Memory", "Squares|x"}));
    EXPECT_EQ(m().calc.currMod, 1);
}

// Edit > Preferences, then Keyboard Equivalence: the key map stands over the
// preferences. A screen reader's Toggle of "Sounds Enable" and press of
// "Speaking Feedback Enable" leave both boxes as they were, in the tree too,
// and Ok stores them as they were. Once the key map is gone, a Toggle ticks
// the box and Ok stores it.
TEST_F(QuestionsOverWindowsTest, ABoxToggledThroughTheTreeUnderTheKeyMapIsNotStored) {
    m().sim.bSound = false;
    m().setFlag(Flags::Speech, false);
    choose(MenuId::MEditPref);
    const QPointer<WPref> pref = shown<WPref>();
    ASSERT_TRUE(pref);
    pref->beKeys_Action();
    const QPointer<Wkeys> keys = pref->keysWindow();
    ASSERT_TRUE(keys);
    ASSERT_TRUE(QTest::qWaitForWindowActive(keys));

    toggleThroughTree(pref->cbSound());
    pressThroughTree(pref->cbSpeak());
    for (QCheckBox* box : {pref->cbSound(), pref->cbSpeak()}) {
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(box)->state().checked);
    }
    pressThroughTree(keys->ButCancel());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(keys);
    pressThroughTree(pref->buOk());
    EXPECT_FALSE(m().sim.bSound);
    EXPECT_FALSE(m().flag(Flags::Speech));

    choose(MenuId::MEditPref);
    const QPointer<WPref> again = shown<WPref>();
    ASSERT_TRUE(again);
    toggleThroughTree(again->cbSound());
    EXPECT_TRUE(again->cbSound()->isChecked());
    pressThroughTree(again->buOk());
    EXPECT_TRUE(m().sim.bSound);
}

// A module with changes is open in the editor. Close Editor asks to save it,
// Save opens the chooser, and while the chooser stands a screen reader sets
// Module Name to another text, each way the tree has: the field shows the
// module's name again once the change is told, and the file is written with
// that name.
TEST_F(QuestionsOverWindowsTest, ANameSetThroughTheTreeUnderTheSaveChooserIsNotWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Squares.azt"));
    plugChanged(QStringLiteral("Squares"));
    m().calc.currMod = 1;
    choose(MenuId::MModEditor);
    const QPointer<WEditors> editor = app->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_EQ(editor->efName(2)->text(), "Squares");

    QStringList shown;
    onOpen<QMessageBox>("Save changes to Module", [&](QMessageBox* box) { answer(box, "Save"); });
    onOpen<QFileDialog>("Save Module", [&](QFileDialog* chooser) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(editor->efName(2));
        ASSERT_NE(field, nullptr);
        QAccessibleEditableTextInterface* text = field->editableTextInterface();
        ASSERT_NE(text, nullptr);
        text->replaceText(0, 7, QStringLiteral("Cubes"));
        QCoreApplication::processEvents();
        shown << editor->efName(2)->text();
        text->insertText(0, QStringLiteral("Big "));
        QCoreApplication::processEvents();
        shown << editor->efName(2)->text();
        field->setText(QAccessible::Value, QStringLiteral("Cubes"));
        QCoreApplication::processEvents();
        shown << editor->efName(2)->text() << field->text(QAccessible::Value);
        chooser->selectFile(path);
        static_cast<QDialog*>(chooser)->accept();
    });
    editor->BuClose_Action();
    EXPECT_EQ(shown, QStringList({"Squares", "Squares", "Squares", "Squares"}));
    ASSERT_TRUE(QFileInfo::exists(path));
    auto written = std::make_shared<ModuleClass>();
    written->FilePath = path;
    ASSERT_EQ(written->ModuleFile(m(), false, false), FileResult::Done);
    EXPECT_EQ(written->Name, "Squares");
    EXPECT_EQ(m().calc.CModules.back()->Name, "Squares");
}

// The memory viewer is open in Recall mode when a message stands over it. A
// screen reader's Toggle and press of Clear are refused: Recall stays the
// only mode shown and the mode used. Once the message is answered, each
// Toggle or press sets its mode, the one pressed a second time too, and the
// buttons show exactly that mode.
TEST_F(QuestionsOverWindowsTest, AModeButtonUnderAQuestionShowsTheModeAsItWas) {
    choose(MenuId::MViewRegisters);
    WMemory* w = app->openViewer();
    ASSERT_NE(w, nullptr);
    constexpr int kRecall = 0, kClear = 3, kNone = 4;
    QTest::mouseClick(w->beAction(kRecall), Qt::LeftButton);
    const auto on = [&] {
        QList<int> list;
        for (int i = 0; i < 5; ++i)
            if (w->beAction(i)->isChecked()) list << i;
        return list;
    };
    ASSERT_EQ(on(), QList<int>{kRecall});

    bool asked = false;
    onOpen<QMessageBox>("A message", [&](QMessageBox* box) {
        asked = true;
        toggleThroughTree(w->beAction(kClear));
        pressThroughTree(w->beAction(kClear));
        toggleThroughTree(w->beAction(kRecall));
        EXPECT_EQ(on(), QList<int>{kRecall});
        EXPECT_EQ(w->editMode(), EditMode::Recall);
        box->button(QMessageBox::Ok)->click();
    });
    m().dialogs().message(QStringLiteral("A message"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(on(), QList<int>{kRecall});

    const struct {
        const char* how;
        int button;
        EditMode mode;
    } presses[] = {
        {"toggle", kClear, EditMode::Clear},   {"toggle", kClear, EditMode::Clear},
        {"press", kNone, EditMode::None},      {"press", kNone, EditMode::None},
        {"toggle", kRecall, EditMode::Recall},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << p.how << " " << p.button);
        if (QLatin1String(p.how) == QLatin1String("toggle"))
            toggleThroughTree(w->beAction(p.button));
        else
            pressThroughTree(w->beAction(p.button));
        EXPECT_EQ(on(), QList<int>{p.button});
        EXPECT_EQ(w->editMode(), p.mode);
    }
}

// File > Print with Page SetUp pressed, and File > Export with Export
// pressed: while the page setup or the file chooser stands over the window,
// a screen reader toggles the three boxes that head its groups. Each tick is
// put back, and its group with it: what the group holds reads enabled
// exactly while its box reads ticked, under the question and after it.
TEST_F(QuestionsOverWindowsTest, ABoxPutBackUnderAQuestionTakesItsGroupBack) {
    // Each heading box as the tree reads it, and the first two controls of
    // its group.
    const auto groups = [](WPrinting* w) {
        const auto read = [](QWidget* c, const char* on, const char* off) {
            const QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            const bool set = QLatin1String(on) == QLatin1String("ticked") ? a->state().checked
                                                                          : !a->state().disabled;
            return a->text(QAccessible::Name) + QLatin1Char(' ') + QLatin1String(set ? on : off);
        };
        const struct {
            QCheckBox* box;
            QWidget* inner[2];
        } heads[] = {
            {w->cbMain(), {w->cbStack(1), w->cbA()}},
            {w->cbMemory(), {w->rbMemory(0), w->rbMemory(1)}},
            {w->cbFlag(), {w->rbFlag(0), w->rbFlag(1)}},
        };
        QStringList shown;
        for (const auto& head : heads) {
            QString line = read(head.box, "ticked", "unticked");
            for (QWidget* c : head.inner)
                line += QStringLiteral(", ") + read(c, "enabled", "greyed");
            shown << line;
        }
        return shown;
    };
    const QStringList fresh{
        "Main Registers ticked, Stack X enabled, Alpha Register enabled",
        "Print Memory Registers unticked, All Registers greyed, From greyed",
        "Print Flags Status unticked, All Flags greyed, From greyed",
    };
    const struct {
        const char* how;
        MenuId command;
        const char* button;
    } cases[] = {
        {"under the page setup", MenuId::MFilePrint, "buPageSetUp"},
        {"under the export's chooser", MenuId::MFileExport, "buDoIt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QStringList before, under, after;
        onOpen<WPrinting>("", [&](WPrinting* w) {
            before = groups(w);
            const auto toggleAll = [&](QDialog* question) {
                for (QCheckBox* box : {w->cbMemory(), w->cbMain(), w->cbFlag()})
                    toggleThroughTree(box);
                under = groups(w);
                question->reject();
            };
            if (c.command == MenuId::MFilePrint)
                onOpen<QPageSetupDialog>("", toggleAll);
            else
                onOpen<QFileDialog>("", toggleAll);
            pressThroughTree(w->findChild<QPushButton*>(c.button));
            after = groups(w);
            w->reject();
        });
        choose(c.command);
        EXPECT_EQ(before, fresh);
        EXPECT_EQ(under, fresh);
        EXPECT_EQ(after, fresh);
    }
}

namespace {

// A screen reader's action on a control, without waiting for what it does.
void actThroughTree(QWidget* control, const QString& action) {
    QAccessibleInterface* c = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->actionInterface(), nullptr);
    c->actionInterface()->doAction(action);
}

}  // namespace

// Each of the editor's questions, raised as a user raises it. Under each, a
// screen reader presses what the editor shows through the tree: the Add Line
// pop-up's Show Menu and one of its rows, New Program, a code cell, the
// Select Program pop-up, the Overlays tab, Close Editor, Escape and an item
// of the menu bar. None acts: no rows or list open, nothing more is asked,
// and the editor stays open on the program as it was. Then, the close
// prompt answered Cancel while its loop still runs (a loop begun under it
// keeps it), the same presses act no more: the editor is not closed, and not
// freed, under its own question.
TEST_F(QuestionsOverWindowsTest, UnderEachOfTheEditorsQuestionsNoPressThroughTheTreeActs) {
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("AB");
    program->Listing = {QStringLiteral("LBL\"AB\""), QStringLiteral("1"), QStringLiteral("+")};
    m().calc.userMemory().Prg.push_back(program);
    m().calc.currPrg = 0;
    plugChanged(QStringLiteral("Squares"));
    using Id = EditorControls::Id;
    QPointer<WEditors> editor;
    const auto rows = [&] {
        QStringList r;
        for (int row = 0; row < editor->lbCode()->ListCount(); ++row)
            r << editor->lbCode()->Cell(row, 1);
        return r;
    };
    const QStringList shown = {"LBL\"AB\"", "1", "+"};
    QStringList over;
    // Every press, then what the editor shows: nothing of it changed.
    // A pop-up opened by a press is closed again, for the test to go on,
    // and counted.
    int popups = 0;
    const auto showMenu = [&](QWidget* control) {
        QTimer::singleShot(50, [&popups] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++popups;
                popup->close();
            }
        });
        actThroughTree(control, QAccessibleActionInterface::showMenuAction());
        QTest::qWait(60);
    };
    const auto pressEverything = [&] {
        CustomBevel* addLine = editor->bevel(Id::beInsertFX);
        showMenu(addLine);
        QAccessibleInterface* firstRow =
            QAccessible::queryAccessibleInterface(addLine->menu())->child(0);
        ASSERT_NE(firstRow, nullptr);
        firstRow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pressThroughTree(editor->BuClose());
        ASSERT_TRUE(editor) << "closed under its own question";
        QTest::keyClick(editor, Qt::Key_Escape);
        QTest::qWait(10);
        ASSERT_TRUE(editor);
        pressThroughTree(editor->bevel(Id::beNew, 0));
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(editor->lbCode())->tableInterface()->cellAt(2, 1);
        ASSERT_NE(cell, nullptr);
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        showMenu(editor->puSelect(0));
        pressTab(editor, QStringLiteral("Overlays"));
        pressMenuItem(MenuId::MenuFile, QStringLiteral("Import From Text File"));
        QTest::qWait(150);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(popups, 0);
        EXPECT_EQ(editor->session().P(), program);
        EXPECT_EQ(rows(), shown);
        EXPECT_NE(editor->lbCode()->cursor().rowSel, 2);
        EXPECT_EQ(over, QStringList());
    };

    const struct {
        const char* asks;  // the start of the question's text or title
        std::function<void()> raise;
    } questions[] = {
        {"Do you want to save changes to Program",
         [&] {
             editor->session().markProgram();
             QTest::keyClick(editor, Qt::Key_Escape);
         }},
        {"Do you want to save changes to Overlay",
         [&] {
             editor->TabPanel1()->setCurrentIndex(1);
             editor->session().markOverlay();
             editor->TabPanel1()->setCurrentIndex(0);
         }},
        {"Save changes to Module",
         [&] {
             editor->TabPanel1()->setCurrentIndex(2);
             editor->session().markModule();
             editor->TabPanel1()->setCurrentIndex(0);
         }},
        {"Save changes to Application Module:", [&] { editor->BuClose_Action(); }},
        {"This action will permanently delete",
         [&] { QTest::mouseClick(editor->bevel(Id::beDel, 0), Qt::LeftButton); }},
        {"Open", [&] { QTest::mouseClick(editor->bevel(Id::beLoad, 0), Qt::LeftButton); }},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.asks);
        choose(MenuId::MPrgEditor);
        editor = app->editor();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        bool asked = false;
        onOpen<QDialog>(QString::fromLatin1(q.asks), [&](QDialog* asking) {
            asked = true;
            const QPointer<QDialog> question = asking;
            answerOver(question, {"Discard"}, over);
            pressEverything();
            ASSERT_TRUE(question) << "gone with the editor";
            if (auto* box = qobject_cast<QMessageBox*>(question))
                answer(box, "Cancel");
            else
                question->reject();
        });
        q.raise();
        watches.clear();
        EXPECT_TRUE(asked);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        // Closed with what it asks answered Discard.
        answerOver(nullptr, {"Discard"}, over);
        editor->BuClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watches.clear();
        over.clear();
        ASSERT_FALSE(editor);
        m().calc.CModules[1]->NeedSave = true;
    }

    choose(MenuId::MPrgEditor);
    editor = app->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->session().markProgram();
    bool asked = false;
    onOpen<QMessageBox>("Do you want to save changes to Program", [&](QMessageBox* box) {
        asked = true;
        answerOver(box, {"Discard"}, over);
        answer(box, "Cancel");
        ASSERT_FALSE(box->isVisible());
        pressEverything();
    });
    QTest::keyClick(editor, Qt::Key_Escape);
    watches.clear();
    EXPECT_TRUE(asked);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->session().P()->NeedSave);
    answerOver(nullptr, {"Discard"}, over);
    editor->BuClose_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}

// A window freed while a question stands over it (a deferred delete run in a
// loop under the question) takes the question along: each kind of question
// then answers as dismissed, and nothing is freed a second time.
TEST(QuestionOverAGoneWindowTest, TheQuestionGoesWithItsWindowAndAnswersAsDismissed) {
    QtDialogs dialogs;
    const QString any = QStringLiteral("All files (*)");
    const struct {
        const char* asks;
        std::function<bool()> dismissed;  // asks, and whether the answer is the dismissing one
    } questions[] = {
        {"message", [&] { return dialogs.message(QStringLiteral("Gone")), true; }},
        {"ask",
         [&] {
             return dialogs.ask(QStringLiteral("Save?"),
                                {QStringLiteral("Save"), QStringLiteral("Discard"),
                                 QStringLiteral("Cancel")}) == 2;
         }},
        {"open", [&] { return dialogs.openFile(QStringLiteral("Open"), any).isEmpty(); }},
        {"save",
         [&] {
             return dialogs
                 .saveFile(QStringLiteral("Save"), any, QStringLiteral("keep"),
                           QStringLiteral("txt"))
                 .isEmpty();
         }},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.asks);
        QPointer<QWidget> window = new QWidget;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        bool over = false;
        QPointer<QWidget> question;
        QTimer::singleShot(50, [&] {
            question = QApplication::activeModalWidget();
            over = question && question->parentWidget() == window;
            delete window.data();
        });
        EXPECT_TRUE(q.dismissed());
        EXPECT_TRUE(over) << "no question stood over the window";
        EXPECT_FALSE(window);
        EXPECT_FALSE(question);
    }
}
