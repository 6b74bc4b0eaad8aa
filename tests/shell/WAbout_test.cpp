#include "shell/WAbout.h"
#include "controls/CaptionFit.h"
#include "controls/SingleWindow.h"
#include "face/FaceResources.h"
#include "shell/EditWindows.h"
#include "support/FontGuard.h"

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

    // The Close button shows its caption whole, at least at its designed
    // size, inside the window and over none of the splash's drawing: the
    // splash is dark under it and a few pixels around.
    static void expectClear(const WAbout& w, const QImage& splash, const char* when) {
        const QPushButton& close = *w.buClose1();
        EXPECT_TRUE(CaptionFit::fits(close)) << when;
        EXPECT_GE(close.width(), 120) << when;
        EXPECT_GE(close.height(), 22) << when;
        const QRect around = close.geometry().adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(w.rect().contains(around)) << when;
        int lit = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                const QColor c = splash.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) > 100) ++lit;
            }
        EXPECT_EQ(lit, 0) << when;
    }
};

TEST_F(WAboutTest, AFixedModalSplashWithoutTitleBar) {
    WAbout* w = show();
    EXPECT_EQ(w->size(), QSize(450, 450));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    EXPECT_EQ(w->buClose1()->text(), "Close");
    expectClear(*w, resources.Splash(), "in the default font");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w->buClose1())->text(QAccessible::Name),
              "Close");

    // The splash, drawn from the top-left corner.
    const QImage shown = w->grab().toImage();
    const QImage& splash = resources.Splash();
    for (QPoint p : {QPoint(5, 5), QPoint(200, 100), QPoint(440, 440)})
        EXPECT_EQ(shown.pixelColor(p), splash.pixelColor(p)) << p.x() << ',' << p.y();

    // The accessor keeps the one window.
    EXPECT_EQ(SingleWindow::instance(open, resources), w);
}

// A screen reader reads the texts the splash shows, where it shows them, and
// then the Close button.
TEST_F(WAboutTest, TheSplashsTextsAreInTheTree) {
    WAbout* w = show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    QStringList texts;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child->role() != QAccessible::StaticText) continue;
        texts << child->text(QAccessible::Name);
        EXPECT_TRUE(w->rect().contains(child->rect().translated(-w->mapToGlobal(QPoint(0, 0)))));
    }
    EXPECT_EQ(texts, QStringList({"qxztk simulation", "the ZTK programmable RPN calculator",
                                  "Version 1.0", "TVK Software"}));
    EXPECT_EQ(window->child(window->childCount() - 1)->text(QAccessible::Name), "Close");
    // They draw nothing over the splash.
    const QImage shown = w->grab().toImage();
    const QImage& splash = resources.Splash();
    for (QPoint p : {QPoint(225, 335), QPoint(225, 370), QPoint(200, 406)})
        EXPECT_EQ(shown.pixelColor(p), splash.pixelColor(p)) << p.x() << ',' << p.y();
}

// A larger system font: the button grows with its caption and stays clear.
TEST_F(WAboutTest, TheCloseButtonFollowsTheSystemFont) {
    WAbout* w = show();
    const QSize before = w->buClose1()->size();
    {
        QFont large = QApplication::font();
        large.setPixelSize(QFontInfo(large).pixelSize() * 5 / 2);
        const FontGuard guard(large);
        expectClear(*w, resources.Splash(), "in a large font");
        EXPECT_GT(w->buClose1()->height(), before.height());
        EXPECT_EQ(w->size(), QSize(450, 450));
    }
    EXPECT_EQ(w->buClose1()->size(), before);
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
