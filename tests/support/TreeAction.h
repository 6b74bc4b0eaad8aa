#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// For the widget tests: acts on an object of the accessibility tree as a
// screen reader does, by the first action it offers (the one a reader's
// "activate" and AT-SPI's action 0 run). Fails the test when it offers none.
inline void doFirstAction(QAccessibleInterface* object) {
    ASSERT_NE(object, nullptr);
    QAccessibleActionInterface* actions = object->actionInterface();
    ASSERT_NE(actions, nullptr) << object->text(QAccessible::Name).toStdString();
    ASSERT_FALSE(actions->actionNames().isEmpty()) << object->text(QAccessible::Name).toStdString();
    actions->doAction(actions->actionNames().first());
}

inline void doFirstAction(QWidget* control) {
    doFirstAction(QAccessible::queryAccessibleInterface(control));
}

// A press through the accessibility tree, as a screen reader makes it: Qt
// lets it reach a window that a modal window blocks. Returns once the button
// has been clicked (a pressed button clicks as it is let go).
inline void pressThroughTree(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->actionInterface(), nullptr);
    b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; }));
}
