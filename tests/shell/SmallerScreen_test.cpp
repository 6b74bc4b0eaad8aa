#include "shell/ChildApp.h"
#include "support/TestFiles.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The calculator on a display of one screen of the given size (the offscreen
// platform's, read from a file of its own).
QProcessEnvironment onScreen(const QTemporaryDir& dir, int width, int height) {
    const QString file = dir.filePath(QStringLiteral("screen-%1x%2.json").arg(width).arg(height));
    const QByteArray json = QStringLiteral(
                                "{\"screens\": [{\"name\": \"Only\", \"x\": 0, \"y\": 0, "
                                "\"width\": %1, \"height\": %2}]}")
                                .arg(width)
                                .arg(height)
                                .toUtf8();
    EXPECT_TRUE(TestFiles::write(file, json));
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + file);
    return env;
}

// What the typist wrote after its prefix, "" when it wrote nothing of it.
QString said(const QByteArray& out, const QString& prefix) {
    const QRegularExpressionMatch m =
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix) + "(.*)$",
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

// Normal Size with the paper tape shown, quit on a screen of 1600 × 1200; a
// start on one of 800 × 600 shrinks the face to fit and moves the window up
// inside the screen; the start after, on 1600 × 1200 again, finds the window
// where the user had it, at Normal Size, checked.
TEST(SmallerScreen, AStartOnASmallerScreenLeavesTheUsersSizeAndPlace) {
    QTemporaryDir home;
    QTemporaryDir screens;
    ASSERT_TRUE(home.isValid() && screens.isValid());
    const QProcessEnvironment large = onScreen(screens, 1600, 1200);
    const QProcessEnvironment small = onScreen(screens, 800, 600);
    const auto run = [&home](const QString& script, const QProcessEnvironment& screen) {
        ChildApp app(home.path(), script + QStringLiteral("{menu:File/Quit}"), screen);
        EXPECT_TRUE(app.endsWithin()) << app.errors().toStdString();
        return app.out;
    };
    const QByteArray first =
        run(QStringLiteral("{menu:View/Show Paper Tape}{window}{checked:View}"), large);
    const QString window = said(first, QStringLiteral("window: "));
    const QString checked = said(first, QStringLiteral("checked: "));
    ASSERT_FALSE(window.isEmpty()) << first.data();
    ASSERT_TRUE(checked.split(QLatin1Char('|')).contains(QStringLiteral("Normal Size")))
        << first.data();

    const QString fitted = said(run(QStringLiteral("{window}"), small), QStringLiteral("window: "));
    ASSERT_FALSE(fitted.isEmpty());
    EXPECT_NE(fitted, window);

    const QByteArray again = run(QStringLiteral("{window}{checked:View}"), large);
    EXPECT_EQ(said(again, QStringLiteral("window: ")), window)
        << "fitted: " << fitted.toStdString();
    EXPECT_EQ(said(again, QStringLiteral("checked: ")), checked);
}

namespace {

QRect placeOf(const QString& said) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(-?\\d+),(-?\\d+) (\\d+)x(\\d+)$")).match(said);
    if (!m.hasMatch()) return {};
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                 m.captured(4).toInt());
}

}  // namespace

// The calculator moved to x = 900 and the memory viewer to x = 1000, where a
// screen of 640 × 480 has neither place: the start on that screen shows both
// inside it, and the start after, on 1600 × 1200 again, finds them where the
// user had them.
TEST(SmallerScreen, AStartOnASmallerScreenKeepsEveryWindowsPlace) {
    QTemporaryDir home;
    QTemporaryDir screens;
    ASSERT_TRUE(home.isValid() && screens.isValid());
    const QProcessEnvironment large = onScreen(screens, 1600, 1200);
    const QProcessEnvironment small = onScreen(screens, 640, 480);
    const QString report = QStringLiteral("{window}{window:WMemory}");
    struct Places {
        QString calculator;
        QString viewer;
    };
    const auto run = [&](const QString& script, const QProcessEnvironment& screen) {
        ChildApp app(home.path(), script + report + QStringLiteral("{menu:File/Quit}"), screen);
        EXPECT_TRUE(app.endsWithin()) << app.errors().toStdString();
        return Places{said(app.out, QStringLiteral("window: ")),
                      said(app.out, QStringLiteral("window WMemory: "))};
    };
    const Places first =
        run(QStringLiteral("{move:900 300}{menu:View/Show Memory Content}{move:WMemory 1000 500}"),
            large);
    ASSERT_EQ(placeOf(first.calculator).topLeft(), QPoint(900, 300));
    ASSERT_EQ(placeOf(first.viewer).topLeft(), QPoint(1000, 500));

    const Places fitted = run(QString(), small);
    for (const QString& shown : {fitted.calculator, fitted.viewer})
        EXPECT_TRUE(QRect(0, 0, 640, 480).contains(placeOf(shown))) << shown.toStdString();

    const Places again = run(QString(), large);
    EXPECT_EQ(again.calculator, first.calculator);
    EXPECT_EQ(again.viewer, first.viewer);
}
