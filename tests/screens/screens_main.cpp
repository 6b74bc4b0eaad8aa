#include <QApplication>

#include <gtest/gtest.h>

// The tests of windows on a screen of 1600 × 1200 pixels at pixel ratios 2
// (800 × 600 points, the main screen) and 1, and on one of 640 × 480 pixels,
// the smallest a window must fit: the offscreen platform's three screens,
// scaled before the application object is made, hence a process of their
// own.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QXZTK_TEST_DATA "/offscreen-1600.json");
    qputenv("QT_SCREEN_SCALE_FACTORS", "Small=1;Double=2;Single=1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
