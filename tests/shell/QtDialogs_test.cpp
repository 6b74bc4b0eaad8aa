#include "shell/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the question box that QtDialogs opens next by a key.
void pressInNextBox(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
        QTest::keyClick(box, key);
    });
}

}  // namespace

// Return takes the first button; Escape (like the close box) the button the
// caller names as the one that goes no further, the last unless it says so.
TEST(QtDialogsTest, ReturnTakesTheFirstButtonAndEscapeTheDismissingOne) {
    const QStringList buttons{QStringLiteral("Stop"), QStringLiteral("Continue")};
    const struct {
        const char* name;
        Qt::Key key;
        int dismissed;
        int answer;
    } cases[] = {
        {"Return", Qt::Key_Return, 1, 0},
        {"Escape, dismissed by the last", Qt::Key_Escape, 1, 1},
        {"Escape, dismissed by the first", Qt::Key_Escape, 0, 0},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pressInNextBox(c.key);
        EXPECT_EQ(dialogs.ask(QStringLiteral("Error"), buttons, c.dismissed), c.answer);
    }
}
