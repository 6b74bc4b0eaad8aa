#include "shell/WAbout.h"
#include "face/FaceResources.h"
#include "shell/EditWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct WAboutTest : ::testing::Test {
    FaceResources resources;
    QPointer<WAbout> open;

    void TearDown() override { delete open.data(); }
    WAbout* show() {
        EXPECT_FALSE(EditWindows::MEditAbout(open, resources, nullptr));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open.data()));
        return open;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(WAboutTest, AFixedModalSplashWithoutTitleBar) {
    WAbout* w = show();
    EXPECT_EQ(w->size(), QSize(450, 450));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    EXPECT_EQ(w->buClose1()->geometry(), QRect(165, 315, 120, 22));
    EXPECT_EQ(w->buClose1()->text(), "Close");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w->buClose1())->text(QAccessible::Name),
              "Close");

    // The splash, drawn from the top-left corner.
    const QImage shown = w->grab().toImage();
    const QImage& splash = resources.Splash();
    for (QPoint p : {QPoint(5, 5), QPoint(200, 100), QPoint(440, 440)})
        EXPECT_EQ(shown.pixelColor(p), splash.pixelColor(p)) << p.x() << ',' << p.y();

    // The accessor keeps the one window.
    EXPECT_EQ(WAbout::instance(open, resources), w);
}

TEST_F(WAboutTest, ReturnClosesItAsCloseDoes) {
    WAbout* w = show();
    QTest::keyClick(w, Qt::Key_Return);
    settle();
    EXPECT_TRUE(open.isNull());

    w = show();
    QTest::mouseClick(w->buClose1(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(open.isNull());
}

}  // namespace
