#include "controls/CommandGate.h"

#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window holding a control of each kind that keeps a state, each held,
// with a command wired through the gate to the check box and the field.
struct HeldWindow {
    QWidget window;
    QRadioButton* a = new QRadioButton(QStringLiteral("a"), &window);
    QRadioButton* b = new QRadioButton(QStringLiteral("b"), &window);
    // Two radios of their own, none on yet.
    QWidget* inner = new QWidget(&window);
    QRadioButton* c = new QRadioButton(QStringLiteral("c"), inner);
    QRadioButton* d = new QRadioButton(QStringLiteral("d"), inner);
    QCheckBox* box = new QCheckBox(QStringLiteral("box"), &window);
    QLineEdit* field = new QLineEdit(QStringLiteral("kept"), &window);
    QPlainTextEdit* area = new QPlainTextEdit(QStringLiteral("kept"), &window);
    QListWidget* list = new QListWidget(&window);
    QStringList commands;

    HeldWindow() {
        a->setChecked(true);
        list->addItems({QStringLiteral("first"), QStringLiteral("second")});
        list->setCurrentRow(0);
        for (QAbstractButton* r :
             {static_cast<QAbstractButton*>(a), static_cast<QAbstractButton*>(b),
              static_cast<QAbstractButton*>(c), static_cast<QAbstractButton*>(d)})
            CommandGate::hold(*r);
        CommandGate::toggle(box, &window, [this](bool on) { commands << (on ? "on" : "off"); });
        CommandGate::edit(field, &window, [this](const QString& text) { commands << text; });
        CommandGate::hold(*area);
        CommandGate::hold(*list);
        window.show();
    }

    // What the window shows, as the tree reads it.
    QStringList shown() const {
        QStringList s;
        for (QAbstractButton* r :
             {static_cast<QAbstractButton*>(a), static_cast<QAbstractButton*>(b),
              static_cast<QAbstractButton*>(c), static_cast<QAbstractButton*>(d),
              static_cast<QAbstractButton*>(box)})
            if (QAccessible::queryAccessibleInterface(r)->state().checked) s << r->text();
        s << QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value);
        s << area->toPlainText();
        for (const QListWidgetItem* item : list->selectedItems())
            s << item->text();
        return s;
    }

    // A screen reader's changes: Toggle of b, d and the box, text set in
    // the field and the area, the second row selected.
    void change() {
        for (QAbstractButton* r :
             {static_cast<QAbstractButton*>(b), static_cast<QAbstractButton*>(d),
              static_cast<QAbstractButton*>(box)})
            QAccessible::queryAccessibleInterface(r)->actionInterface()->doAction(
                QAccessibleActionInterface::toggleAction());
        QAccessible::queryAccessibleInterface(field)->editableTextInterface()->replaceText(
            0, 4, QStringLiteral("new"));
        QAccessible::queryAccessibleInterface(area)->editableTextInterface()->insertText(
            0, QStringLiteral("new "));
        QAccessible::queryAccessibleInterface(list)->tableInterface()->selectRow(1);
    }
};

// Under a modal window, every change is put back (a line edit's text once
// the change is told) and no command runs, and a screen reader told of the
// texts' changes ends with the texts shown; without one, the same changes
// stand and the commands run once each.
TEST(CommandGate, AHeldControlKeepsWhatItShowsUnderAQuestionOnly) {
    HeldWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    const QStringList before{"a", "kept", "kept", "first"};
    ASSERT_EQ(w.shown(), before);
    {
        QDialog question;
        question.setWindowModality(Qt::ApplicationModal);
        question.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        AccessibleEvents heard;
        w.change();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.shown(), before);
        EXPECT_EQ(w.commands, QStringList());
        EXPECT_EQ(heard.textTold(w.field, "kept"), "kept");
        EXPECT_EQ(heard.textTold(w.area, "kept"), "kept");
    }
    w.change();
    EXPECT_EQ(w.shown(), QStringList({"b", "d", "box", "new", "new kept", "second"}));
    EXPECT_EQ(w.commands, QStringList({"on", "new"}));
}

}  // namespace
