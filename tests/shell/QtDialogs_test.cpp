#include "shell/QtDialogs.h"
#include "controls/ScreenFit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

// A question whose answer may lose work shows the caution icon; any other
// the question mark.
TEST(QtDialogsTest, TheBoxShowsTheIconItIsAskedWith) {
    const struct {
        const char* name;
        std::optional<Dialogs::Icon> icon;
        QMessageBox::Icon shown;
    } cases[] = {
        {"unsaid", std::nullopt, QMessageBox::Question},
        {"question", Dialogs::Icon::Question, QMessageBox::Question},
        {"caution", Dialogs::Icon::Caution, QMessageBox::Warning},
    };
    QtDialogs dialogs;
    const QStringList buttons{QStringLiteral("Exit"), QStringLiteral("Cancel")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QMessageBox::Icon> shown;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->icon();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const QString text = QStringLiteral("Continue closing the application ?");
        const int answer =
            c.icon ? dialogs.ask(text, buttons, *c.icon) : dialogs.ask(text, buttons);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(shown, c.shown);
    }
}

// However short its text, a box leaves the window manager room to show the
// application's name whole in its title bar: the name in the bar's bold
// font, beside the window's icon and three buttons, each about as wide as
// the bar is high.
TEST(QtDialogsTest, ABoxIsWideEnoughForItsTitle) {
    const QString before = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("qxztk simulation"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int title = QFontMetrics(font).horizontalAdvance(QStringLiteral("qxztk simulation"));
    QtDialogs dialogs;
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"message", [&] { dialogs.message(QStringLiteral("Can't Load preferences !")); }},
        {"question", [&] { dialogs.ask(QStringLiteral("Error"), {QStringLiteral("OK")}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int bar = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            bar = ScreenFit::frameOf(*box).top();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        c.open();
        EXPECT_GT(bar, 0);
        EXPECT_GE(width, title + 4 * bar);
    }
    QApplication::setApplicationDisplayName(before);
}
