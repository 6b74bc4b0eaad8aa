#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "keyequiv/Wkeys.h"
#include "memview/WMemory.h"
#include "shell/StartedApp.h"
#include "support/PlatformAccessibility.h"
#include "support/ProgramMemory.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// A whole run with a screen reader on logs no warning of Qt's accessibility:
// every child a table, list or tree hands out is found again at its place,
// and every widget inside one is placed among its parent's children, which
// a reader asks of each object an event names.

namespace {

// Qt's messages about accessibility while it lives; the others go on.
class AccessibilityWarnings {
  public:
    AccessibilityWarnings() : previous_(qInstallMessageHandler(&record)) { instance_ = this; }
    ~AccessibilityWarnings() {
        qInstallMessageHandler(previous_);
        instance_ = nullptr;
    }
    AccessibilityWarnings(const AccessibilityWarnings&) = delete;
    AccessibilityWarnings& operator=(const AccessibilityWarnings&) = delete;

    const QStringList& all() const { return messages_; }

  private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("QAccessible")) || text.contains(QLatin1String("child")))
            instance_->messages_ << text;
        else if (instance_->previous_)
            instance_->previous_(type, context, text);
    }

    inline static AccessibilityWarnings* instance_ = nullptr;
    QtMessageHandler previous_;
    QStringList messages_;
};

// Asks, as a reader's bridge does, the place of every object an event names
// among its parent's children.
class PlaceAsker {
  public:
    PlaceAsker() : previous_(QAccessible::installUpdateHandler(&ask)) {
        setPlatformAccessibility(true);
    }
    ~PlaceAsker() {
        setPlatformAccessibility(false);
        QAccessible::installUpdateHandler(previous_);
    }
    PlaceAsker(const PlaceAsker&) = delete;
    PlaceAsker& operator=(const PlaceAsker&) = delete;

  private:
    static void ask(QAccessibleEvent* event) {
        if (QAccessibleInterface* iface = event->accessibleInterface(); iface && iface->isValid())
            if (QAccessibleInterface* parent = iface->parent()) parent->indexOfChild(iface);
    }
    QAccessible::UpdateHandler previous_;
};

// Walks window as a reader does: every widget's place among its parent's
// children, and every child a node hands out found again at its place.
void walk(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible()) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface || !iface->isValid()) continue;
        if (QAccessibleInterface* parent = iface->parent()) parent->indexOfChild(iface);
        for (int i = 0, n = iface->childCount(); i < n; ++i) {
            if (QAccessibleInterface* child = iface->child(i)) {
                EXPECT_EQ(iface->indexOfChild(child), i)
                    << widget->metaObject()->className() << " "
                    << widget->objectName().toStdString() << " child " << i;
            }
        }
    }
}

struct AccessibleWarningsTest : StartedApp {};

}  // namespace

TEST_F(AccessibleWarningsTest, EveryWindowWalkedLogsNoAccessibilityWarning) {
    addCurrentProgram(m(), {"LBL\"SQ\"", "X^2", "RTN"}, 1);
    addProgram(m(), 1, {"LBL\"MOD\""});
    AccessibilityWarnings warnings;
    PlaceAsker asker;

    walk(host());
    choose(MenuId::MViewRegisters);
    ASSERT_NE(app->openViewer(), nullptr);
    app->openViewer()->ShowFields();
    walk(app->openViewer());

    WEditors* editor = app->showEditor(0);
    ASSERT_NE(editor, nullptr);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        editor->TabPanel1()->setCurrentIndex(page);
        walk(editor);
    }

    choose(MenuId::MEditPref);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) walk(top);
    Wkeys keys(m(), resources);
    keys.show();
    walk(&keys);
    keys.hide();

    // Qt's own chooser, a path typed into it.
    QTemporaryDir folder;
    QFile(folder.filePath("a.txt")).open(QIODevice::WriteOnly);
    QFileDialog chooser(nullptr, "Open", folder.path());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    walk(&chooser);
    auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, folder.path() + "/a");
    QTest::qWait(50);
    walk(&chooser);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) walk(top);
    chooser.reject();

    EXPECT_TRUE(warnings.all().isEmpty()) << warnings.all().join(u'\n').toStdString();
}
