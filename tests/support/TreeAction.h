#pragma once

#include <QAccessible>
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
