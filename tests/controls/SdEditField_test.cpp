/*
 * Holds the single-line and the multi-line edit field to the same behaviour. Each is wrapped in a
 * Field, whose callbacks hide the differences between the two widgets' text and selection calls,
 * and the tests loop over both wrappers. Commands go in through handleCommand, a menu action or
 * real key events. The results are read from the text, the selection, the need-save flag and the
 * test machine's clipboard, sound and speech records. Those records are shared by both fields, so
 * they are reset before a command's effects are compared.
 */
#include "controls/SdEditField.h"
#include "controls/SdEditArea.h"
#include "core/Flags.h"
#include "support/TestMachine.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Selection = std::pair<int, int>;

// One of the two fields behind the same handful of operations.
struct Field {
    QWidget* widget;
    // Points to the same object as widget, seen through its command interface. Neither pointer
    // owns it.
    SdEditCommands* commands;
    std::function<void(const QString&)> setText;
    std::function<QString()> text;
    std::function<void(int, int)> select;
    // A pair of start and length; a bare caret is its position with length 0.
    std::function<Selection()> selection;
};

// The line edit treats a caret and a selection as separate things: selectionStart gives -1 when
// nothing is selected, so the caret's position is read instead, and a length of 0 sets the caret
// rather than a selection.
Field single(SdEditField* f) {
    return {f,
            f,
            [f](const QString& t) { f->setText(t); },
            [f] { return f->text(); },
            [f](int s, int l) { l ? f->setSelection(s, l) : f->setCursorPosition(s); },
            [f] {
                return f->hasSelectedText() ? Selection(f->selectionStart(), f->selectionLength())
                                            : Selection(f->cursorPosition(), 0);
            }};
}

Field multi(SdEditArea* f) {
    return {f,
            f,
            [f](const QString& t) { f->setPlainText(t); },
            [f] { return f->toPlainText(); },
            [f](int s, int l) {
                // textCursor returns a copy, so nothing changes until setTextCursor hands it back.
                // The first setPosition places anchor and caret together and the second drags only
                // the caret: start 2 and length 2 give anchor 2 and caret 4.
                QTextCursor c = f->textCursor();
                c.setPosition(s);
                c.setPosition(s + l, QTextCursor::KeepAnchor);
                f->setTextCursor(c);
            },
            [f] {
                const QTextCursor c = f->textCursor();
                return Selection(c.selectionStart(), c.selectionEnd() - c.selectionStart());
            }};
}

// Both fields in one window on a machine with recording services.
struct EditFieldTest : ::testing::Test {
    // Must stay the first member: the fields are built on this machine, and members are destroyed
    // in reverse order, so the window takes its child fields down while the machine still exists.
    TestMachine tm;
    QWidget window;
    SdEditField* line = new SdEditField(*tm, &window);
    SdEditArea* area = new SdEditArea(*tm, &window);
    // Needs line and area to be set already, so it is declared after them.
    std::vector<std::pair<const char*, Field>> fields{{"single-line", single(line)},
                                                      {"multi-line", multi(area)}};

    // Speech and sound are both switched on because the tests compare what was spoken and played.
    void SetUp() override {
        tm->setFlag(Flags::Speech, true);
        tm->sim.bSound = true;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(area);
    }
    // A popup left open by a failed test would go on taking the input meant for the next one.
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    // Focus changes and key presses only reach the fields reliably once their window is the active
    // one.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void forget() {
        tm.speech->said.clear();
        tm.sound->played.clear();
    }
    // Keeps just the phrase, the first part of each recorded entry.
    QStringList said() const {
        QStringList out;
        for (const auto& s : tm.speech->said)
            out << s.first;
        return out;
    }
};

TEST_F(EditFieldTest, EditCommandsOnAbcdef) {
    // Each case starts from "abcdef". Pasting "XY" over {2, 2} replaces "cd" and leaves the caret
    // behind the new text, at 2 + 2 = 4. Copy and select all change no text and so leave the
    // need-save flag alone. A refused command changes nothing but says why.
    struct Case {
        const char* name;
        MenuId command;
        Selection before;
        const char* clipboardBefore;
        const char* text;
        Selection after;
        const char* clipboard;
        bool needSave;
        bool click;
        const char* spoken;  // nullptr: nothing
    };
    // clang-format off
    const Case cases[] = {
        {"cut", MenuId::MEditCut, {2, 2}, "keep", "abef", {2, 0}, "cd", true, true, "Cut Selection to Clipboard"},
        {"clear", MenuId::MEditClear, {2, 2}, "keep", "abef", {2, 0}, "keep", true, true, "Clear Selection"},
        {"paste over the selection", MenuId::MEditPaste, {2, 2}, "XY", "abXYef", {4, 0}, "XY", true, false, "Paste Text"},
        {"paste at the caret", MenuId::MEditPaste, {3, 0}, "XY", "abcXYdef", {5, 0}, "XY", true, false, "Paste Text"},
        {"paste at the end", MenuId::MEditPaste, {6, 0}, "XY", "abcdefXY", {8, 0}, "XY", true, false, "Paste Text"},
        {"copy", MenuId::MEditCopy, {2, 2}, "keep", "abcdef", {2, 2}, "cd", false, true, "Copy Selection to Clipboard"},
        {"select all", MenuId::MEditSelectAll, {3, 0}, "keep", "abcdef", {0, 6}, "keep", false, false, nullptr},
        {"clear refused", MenuId::MEditClear, {3, 0}, "keep", "abcdef", {3, 0}, "keep", false, true, "Select Text to clear!"},
        {"copy refused", MenuId::MEditCopy, {3, 0}, "keep", "abcdef", {3, 0}, "keep", false, true, "Select text to Copy"},
        {"cut refused", MenuId::MEditCut, {3, 0}, "keep", "abcdef", {3, 0}, "keep", false, true, "Select text to Cut"},
        {"paste refused", MenuId::MEditPaste, {2, 2}, "", "abcdef", {2, 2}, "", false, false, "No text to Paste!"},
    };
    // clang-format on
    for (const auto& [kind, f] : fields) {
        for (const Case& c : cases) {
            f.setText(QStringLiteral("abcdef"));
            f.select(c.before.first, c.before.second);
            // The flag would otherwise carry over from the previous case and hide a command that
            // fails to set it.
            f.commands->setNeedSave(false);
            tm.clipboard->contents = QString::fromLatin1(c.clipboardBefore);
            forget();
            // True means that the command belongs to the field, not that it did anything: the
            // refused cases return it too.
            EXPECT_TRUE(f.commands->handleCommand(c.command)) << kind << " " << c.name;
            EXPECT_EQ(f.text(), QString::fromLatin1(c.text)) << kind << " " << c.name;
            EXPECT_EQ(f.selection(), c.after) << kind << " " << c.name;
            EXPECT_EQ(tm.clipboard->contents, QString::fromLatin1(c.clipboard))
                << kind << " " << c.name;
            EXPECT_EQ(f.commands->NeedSave(), c.needSave) << kind << " " << c.name;
            // Cut, copy and clear click even when refused, while paste and select all stay silent.
            EXPECT_EQ(tm.sound->played,
                      c.click ? QStringList{QStringLiteral("Sound3")} : QStringList())
                << kind << " " << c.name;
            EXPECT_EQ(said(), c.spoken ? QStringList{QString::fromLatin1(c.spoken)} : QStringList())
                << kind << " " << c.name;
        }
    }
}

TEST_F(EditFieldTest, EnablingFollowsTheSelectionTheTextAndTheClipboard) {
    for (const auto& [kind, f] : fields) {
        f.setText(QString());
        tm.clipboard->contents.clear();
        // With no text, no selection and an empty clipboard, all five items are the field's own
        // but disabled.
        for (MenuId item : {MenuId::MEditCut, MenuId::MEditCopy, MenuId::MEditClear,
                            MenuId::MEditSelectAll, MenuId::MEditPaste})
            EXPECT_EQ(f.commands->enabled(item), false) << kind << " " << item;
        // Paste depends on the clipboard alone; the field is still empty here.
        tm.clipboard->contents = QStringLiteral("x");
        EXPECT_EQ(f.commands->enabled(MenuId::MEditPaste), true) << kind;
        f.setText(QStringLiteral("abc"));
        // A bare caret in some text is enough for Select All but not for Cut, which needs a
        // selection.
        f.select(1, 0);
        EXPECT_EQ(f.commands->enabled(MenuId::MEditSelectAll), true) << kind;
        EXPECT_EQ(f.commands->enabled(MenuId::MEditCut), false) << kind;
        f.select(1, 1);
        EXPECT_EQ(f.commands->enabled(MenuId::MEditCut), true) << kind;
        // An empty optional means that the field has no say about the item, which differs from
        // false, a disabled item.
        EXPECT_EQ(f.commands->enabled(MenuId::MEditReset), std::nullopt) << "not the field's item";
    }
}

TEST_F(EditFieldTest, ContextualMenuListsTheItemsInOrder) {
    for (const auto& [kind, f] : fields) {
        f.setText(QStringLiteral("abcdef"));
        f.select(0, 6);
        // The caller deletes the menu, which happens at the end of the loop body.
        QMenu* menu = f.commands->ConstructContextualMenu(f.widget);
        QStringList rows;
        for (QAction* a : menu->actions())
            rows << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        EXPECT_EQ(rows, (QStringList{"MEditCut", "-", "MEditCopy", "MEditPaste", "MEditClear", "-",
                                     "MEditSelectAll"}))
            << kind;
        // Triggers Cut without showing the menu. The whole text is selected, so the field must end
        // up empty.
        menu->actions().at(0)->trigger();
        EXPECT_EQ(tm.clipboard->contents, QStringLiteral("abcdef")) << "runs the field's Cut";
        EXPECT_EQ(f.text(), QString()) << kind;
        delete menu;
    }
}

TEST_F(EditFieldTest, OnlyTabAndBacktabFocusSelectTheWholeText) {
    showActive();
    const struct {
        const char* name;
        Qt::FocusReason reason;
        Selection after;
    } cases[] = {
        {"Tab", Qt::TabFocusReason, {0, 5}},
        {"Backtab", Qt::BacktabFocusReason, {0, 5}},
        {"back from a menu or pop-up", Qt::PopupFocusReason, {1, 2}},
        {"back from another window or a message box", Qt::ActiveWindowFocusReason, {1, 2}},
    };
    for (const auto& [kind, f] : fields) {
        for (const auto& c : cases) {
            // The field takes the focus before its text and selection are set, so that only the
            // events sent below can alter the selection.
            f.widget->setFocus();
            f.setText(QStringLiteral("hello"));
            f.select(1, 2);
            // The way the platform hands the focus back, which keeps what the
            // field had.
            QFocusEvent out(QEvent::FocusOut, c.reason);
            // The events are sent by hand because they must carry the exact reason under test. Tab
            // and Backtab turn {1, 2} into {0, 5}, all of "hello"; the other reasons keep {1, 2}.
            QApplication::sendEvent(f.widget, &out);
            QFocusEvent in(QEvent::FocusIn, c.reason);
            QApplication::sendEvent(f.widget, &in);
            EXPECT_EQ(f.selection(), c.after) << kind << " " << c.name;
        }
        // A click puts the caret where it lands.
        f.select(1, 2);
        (f.widget == line ? static_cast<QWidget*>(area) : line)->setFocus();
        // The focus went to the other field first, since setFocus on a widget that already has it
        // sends no event.
        f.widget->setFocus(Qt::MouseFocusReason);
        EXPECT_NE(f.selection(), Selection(0, 5)) << kind;
    }
}

TEST_F(EditFieldTest, CtrlXRunsTheFieldsCutNotTheMenusOrTheWidgets) {
    // Counts how often the window's own action with the same shortcut fires. It must stay at 0,
    // even when the field's Cut is disabled.
    int menuCuts = 0;
    auto* menuCut = new QAction(&window);
    menuCut->setShortcut(QKeySequence::Cut);
    QObject::connect(menuCut, &QAction::triggered, [&] { ++menuCuts; });
    window.addAction(menuCut);
    showActive();
    for (const auto& [kind, f] : fields) {
        f.widget->setFocus();
        f.setText(QStringLiteral("abcdef"));
        f.select(2, 2);
        f.commands->setNeedSave(false);
        forget();
        QTest::keyClick(f.widget, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(f.text(), QStringLiteral("abef")) << kind;
        EXPECT_TRUE(f.commands->NeedSave()) << kind;
        // The sound and the phrase tell the field's command from the widget's built-in cut, which
        // would change the text in the same way.
        EXPECT_EQ(tm.sound->played, QStringList{QStringLiteral("Sound3")}) << kind;
        EXPECT_EQ(said(), QStringList{QStringLiteral("Cut Selection to Clipboard")}) << kind;
        forget();
        // The first cut left no selection, so the shortcut does nothing at all. This differs from
        // handleCommand, where a refused cut still clicks and speaks.
        QTest::keyClick(f.widget, Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(tm.sound->played.isEmpty()) << "Cut is disabled without a selection";
    }
    EXPECT_EQ(menuCuts, 0);
}

TEST_F(EditFieldTest, TheHostsKeyHandlerDecidesWhatGoesIn) {
    showActive();
    for (const auto& [kind, f] : fields) {
        // Returning true swallows the key: of "aqb" only "a" and "b" arrive.
        f.commands->KeyDown = [](QKeyEvent* e) { return e->text() == QLatin1String("q"); };
        f.widget->setFocus();
        f.setText(QString());
        QTest::keyClicks(f.widget, QStringLiteral("aqb"));
        EXPECT_EQ(f.text(), QStringLiteral("ab")) << kind;
        EXPECT_FALSE(f.commands->NeedSave()) << "typing is not an Edit command";
    }
}

TEST_F(EditFieldTest, AssistiveTechnologySeesEditableText) {
    for (const auto& [kind, f] : fields) {
        f.setText(QStringLiteral("abc"));
        // The interface belongs to Qt's accessibility cache, so the test does not delete it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.widget);
        ASSERT_NE(a, nullptr) << kind;
        EXPECT_EQ(a->role(), QAccessible::EditableText) << kind;
        EXPECT_TRUE(a->state().editable) << kind;
        ASSERT_NE(a->textInterface(), nullptr) << kind;
        // The end offset is exclusive, so 0 to 3 covers all of "abc".
        EXPECT_EQ(a->textInterface()->text(0, 3), QStringLiteral("abc")) << kind;
    }
}

}  // namespace
