#include "shell/ChildApp.h"
#include "support/TestFiles.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the typist wrote after its prefix, "" when it wrote nothing of it.
QString said(const QByteArray& out, const QString& prefix) {
    const QRegularExpressionMatch m =
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix) + "(.*)$",
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1) : QString();
}

// A window's place as the typist says it, "X,Y WxH"; null when it said none.
QRect placeOf(const QString& said) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(-?\\d+),(-?\\d+) (\\d+)x(\\d+)$")).match(said);
    if (!m.hasMatch()) return {};
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                 m.captured(4).toInt());
}

// The calculator started on one configuration folder, each time on a display
// of one screen of the size asked for (the offscreen platform's, read from a
// file of its own).
struct SmallerScreen : ::testing::Test {
    QTemporaryDir home;
    QTemporaryDir screens;

    void SetUp() override { ASSERT_TRUE(home.isValid() && screens.isValid()); }

    // What the typist wrote of a start that works through the script and
    // then quits.
    QByteArray run(const QString& script, int width, int height) {
        const QString file =
            screens.filePath(QStringLiteral("screen-%1x%2.json").arg(width).arg(height));
        const QByteArray json = QStringLiteral(
                                    "{\"screens\": [{\"name\": \"Only\", \"x\": 0, \"y\": 0, "
                                    "\"width\": %1, \"height\": %2}]}")
                                    .arg(width)
                                    .arg(height)
                                    .toUtf8();
        EXPECT_TRUE(TestFiles::write(file, json));
        QProcessEnvironment screen;
        screen.insert(QStringLiteral("QT_QPA_PLATFORM"),
                      QStringLiteral("offscreen:configfile=") + file);
        ChildApp app(home.path(), script + QStringLiteral("{menu:File/Quit}"), screen);
        EXPECT_TRUE(app.endsWithin()) << app.errors().toStdString();
        return app.out;
    }
};

}  // namespace

// Normal Size with the paper tape shown, quit on a screen of 1600 × 1200; a
// start on one of 800 × 600 shrinks the face to fit and moves the window up
// inside the screen; the start after, on 1600 × 1200 again, finds the window
// where the user had it, at Normal Size, checked.
TEST_F(SmallerScreen, AStartOnASmallerScreenLeavesTheUsersSizeAndPlace) {
    const QByteArray first =
        run(QStringLiteral("{menu:View/Show Paper Tape}{window}{checked:View}"), 1600, 1200);
    const QString window = said(first, QStringLiteral("window: "));
    const QString checked = said(first, QStringLiteral("checked: "));
    ASSERT_FALSE(window.isEmpty()) << first.data();
    ASSERT_TRUE(checked.split(QLatin1Char('|')).contains(QStringLiteral("Normal Size")))
        << first.data();

    const QString fitted =
        said(run(QStringLiteral("{window}"), 800, 600), QStringLiteral("window: "));
    ASSERT_FALSE(fitted.isEmpty());
    EXPECT_NE(fitted, window);

    const QByteArray again = run(QStringLiteral("{window}{checked:View}"), 1600, 1200);
    EXPECT_EQ(said(again, QStringLiteral("window: ")), window)
        << "fitted: " << fitted.toStdString();
    EXPECT_EQ(said(again, QStringLiteral("checked: ")), checked);
}

// The calculator moved to x = 900 and the memory viewer to x = 1000, where a
// screen of 640 × 480 has neither place: the start on that screen shows both
// inside it, and the start after, on 1600 × 1200 again, finds them where the
// user had them.
TEST_F(SmallerScreen, AStartOnASmallerScreenKeepsEveryWindowsPlace) {
    struct Places {
        QString calculator;
        QString viewer;
    };
    const auto places = [this](const QString& script, int width, int height) {
        const QByteArray out =
            run(script + QStringLiteral("{window}{window:WMemory}"), width, height);
        return Places{said(out, QStringLiteral("window: ")),
                      said(out, QStringLiteral("window WMemory: "))};
    };
    const Places first = places(
        QStringLiteral("{move:900 300}{menu:View/Show Memory Content}{move:WMemory 1000 500}"),
        1600, 1200);
    ASSERT_EQ(placeOf(first.calculator).topLeft(), QPoint(900, 300));
    ASSERT_EQ(placeOf(first.viewer).topLeft(), QPoint(1000, 500));

    const Places fitted = places(QString(), 640, 480);
    for (const QString& shown : {fitted.calculator, fitted.viewer})
        EXPECT_TRUE(QRect(0, 0, 640, 480).contains(placeOf(shown))) << shown.toStdString();

    // The viewer, 350 wide at its first opening, comes back as wide as its
    // font needs.
    const Places again = places(QString(), 1600, 1200);
    EXPECT_EQ(again.calculator, first.calculator);
    EXPECT_EQ(placeOf(again.viewer).topLeft(), placeOf(first.viewer).topLeft());
    EXPECT_EQ(placeOf(again.viewer).height(), placeOf(first.viewer).height());
    EXPECT_GE(placeOf(again.viewer).width(), placeOf(first.viewer).width());
}
