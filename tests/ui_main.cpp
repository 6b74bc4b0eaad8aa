#include <QApplication>

#include <gtest/gtest.h>

// Widget tests share one application object, made before any test runs. The
// offscreen platform gets two screens: a large first one, where faces of every
// scale fit, and a second one of 1920 × 1200 pixels for the tests of windows
// that must fit their screen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QXZTK_TEST_DATA "/offscreen-screens.json");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
