#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "controls/MenuTarget.h"
#include "controls/SdEditField.h"
#include "face/FaceResources.h"
#include "shell/AppActions.h"
#include "shell/StartedApp.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A control that takes Select All and Copy while it holds text, as the grid
// list and the edit field do, and records the commands offered to it. Typed
// characters are its text.
class EditTarget : public QWidget, public MenuTarget {
  public:
    explicit EditTarget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    bool menuCommand(MenuId item, int index) override {
        offered << MenuIds::name(item) + QLatin1Char('/') + QString::number(index);
        if (item == MenuId::MEditSelectAll || item == MenuId::MEditCopy) {
            ++handled;
            return true;
        }
        return false;
    }
    void enableMenuItems(MenuItems& items) override {
        items.setEnabled(MenuId::MEditSelectAll, !text().isEmpty());
        items.setEnabled(MenuId::MEditCopy, !text().isEmpty());
    }
    QStringList offered;
    int handled = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override { text_ += event->text(); }

  private:
    QString text_;
};

// A window with rules of its own (as the editor has): it prints itself.
class WindowTarget : public QWidget, public MenuTarget {
  public:
    bool menuCommand(MenuId item, int) override {
        offered << MenuIds::name(item);
        return item == MenuId::MFilePrint;
    }
    void enableMenuItems(MenuItems& items) override {
        items.setEnabled(MenuId::MViewSmall, false);
        items.setCaption(MenuId::MFilePrint, QStringLiteral("Print Program"));
        items.setChecked(MenuId::MForSci, true);
    }
    QStringList offered;
};

struct RoutingTest : StartedApp {
    WindowTarget window;
    EditTarget* field = nullptr;
    QLineEdit* plain = nullptr;

    void SetUp() override {
        StartedApp::SetUp();
        auto* layout = new QVBoxLayout(&window);
        field = new EditTarget(&window);
        plain = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(plain);
        app->shareActions(&window);
    }
    void front(QWidget* focus) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
    }
};

}  // namespace

TEST_F(RoutingTest, ACommandGoesToTheFocusedControlThenTheWindowThenTheApplication) {
    front(field);
    QSignalSpy ran(&app->actions(), &AppActions::commandRun);
    field->setText(QStringLiteral("abc"));
    app->EnableMenuItems();

    choose(MenuId::MEditCopy);  // the control takes it
    EXPECT_EQ(field->offered, QStringList({"MEditCopy/-1"}));
    EXPECT_TRUE(window.offered.isEmpty());
    EXPECT_EQ(ran.size(), 0);

    choose(MenuId::MFilePrint);  // the window takes it
    EXPECT_EQ(field->offered.last(), "MFilePrint/-1");
    EXPECT_EQ(window.offered, QStringList({"MFilePrint"}));
    EXPECT_EQ(ran.size(), 0);

    item(MenuId::MDecimals, 2)->trigger();  // nobody here: the application
    EXPECT_EQ(field->offered.last(), "MDecimals/2");
    EXPECT_EQ(window.offered.last(), "MDecimals");
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0][0].toString(), "MDecimals");
    EXPECT_EQ(ran[0][1].toInt(), 2);

    // Another control focused: only the window is asked.
    front(plain);
    field->offered.clear();
    choose(MenuId::MFilePrint);
    EXPECT_TRUE(field->offered.isEmpty());
    EXPECT_EQ(window.offered.last(), "MFilePrint");
}

TEST_F(RoutingTest, TheFocusedControlHasTheLastWordOnTheItemsItNames) {
    front(field);
    app->EnableMenuItems();
    // The window's rules stand in for the host windows'; the others are
    // automatic: enabled, except Cut and Copy, which need a rule.
    EXPECT_FALSE(item(MenuId::MViewSmall)->isEnabled());
    EXPECT_EQ(item(MenuId::MFilePrint)->text(), "Print Program");
    EXPECT_TRUE(item(MenuId::MForSci)->isChecked());
    EXPECT_FALSE(item(MenuId::MEditCut)->isEnabled());
    EXPECT_TRUE(item(MenuId::MViewDefault)->isEnabled());
    EXPECT_TRUE(item(MenuId::MPrgSave)->isEnabled());
    // The empty field disables Select All and Copy; with text, it enables them.
    EXPECT_FALSE(item(MenuId::MEditSelectAll)->isEnabled());
    EXPECT_FALSE(item(MenuId::MEditCopy)->isEnabled());
    field->setText(QStringLiteral("abc"));
    app->EnableMenuItems();
    EXPECT_TRUE(item(MenuId::MEditSelectAll)->isEnabled());
    EXPECT_TRUE(item(MenuId::MEditCopy)->isEnabled());

    // The host in front again: its own rules.
    host()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
    EXPECT_FALSE(item(MenuId::MEditSelectAll)->isEnabled());
    EXPECT_TRUE(item(MenuId::MEditCopy)->isEnabled());
    EXPECT_TRUE(item(MenuId::MViewSmall)->isEnabled());
    EXPECT_EQ(item(MenuId::MFilePrint)->text(), "Print...");
}

TEST_F(RoutingTest, ADisabledItemsShortcutNeverActs) {
    front(field);
    // Empty: Select All is disabled, so Ctrl+A does not reach the control
    // through the menu.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->handled, 0);
    // Typing gives it text; the next shortcut finds the item enabled, with no
    // menu opened in between.
    QTest::keyClicks(field, QStringLiteral("xy"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->handled, 1);
    ASSERT_FALSE(field->offered.isEmpty());
    EXPECT_EQ(field->offered.last(), "MEditSelectAll/-1");
}

// The shared controls answer the bar's Edit items while they have the focus.
TEST_F(RoutingTest, TheEditFieldAndTheGridListServeTheEditMenu) {
    auto* edit = new SdEditField(m(), &window);
    auto* list = new ExpandLB(m(), resources, {}, &window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(list);
    list->grid().setColumnCount(2);
    list->grid().AddRow({QStringLiteral("a"), QStringLiteral("b")});

    front(edit);
    edit->setText(QStringLiteral("abcdef"));
    edit->setSelection(1, 2);
    app->EnableMenuItems();
    EXPECT_TRUE(item(MenuId::MEditCut)->isEnabled());
    choose(MenuId::MEditCut);
    EXPECT_EQ(edit->text(), QStringLiteral("adef"));
    EXPECT_EQ(f.clipboard->text(), QStringLiteral("bc"));
    EXPECT_TRUE(edit->NeedSave());

    front(list);
    app->EnableMenuItems();
    EXPECT_TRUE(item(MenuId::MEditCopy)->isEnabled());
    choose(MenuId::MEditCopy);
    EXPECT_EQ(f.clipboard->text(), QStringLiteral("a"));
}
