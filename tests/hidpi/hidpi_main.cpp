#include <QApplication>

#include <gtest/gtest.h>

// The tests of pictures and places on screens of two pixel densities: the
// offscreen platform's three screens, the large one at a device pixel ratio
// of 2 (a 4K laptop's), the next at 1 and a third at 2 again, whose corner
// does not stand at the origin. The ratios are set before the application
// object is made, hence a process of their own.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QXZTK_TEST_DATA "/offscreen-hidpi.json");
    qputenv("QT_SCREEN_SCALE_FACTORS", "Large=2;Laptop=1;Side=2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
