#include "core/Flags.h"
#include "core/Machine.h"
#include "printer/WPrinting.h"
#include "shell/AppActions.h"
#include "shell/QtDialogs.h"
#include "shell/StartedApp.h"

#include <QAccessible>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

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

        QTest::keyClick(w, Qt::Key_Escape);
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
