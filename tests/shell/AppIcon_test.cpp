#include "shell/AppIcon.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(AppIcon, EveryUsualSizeIsDrawn) {
    for (int size : AppIcon::kSizes) {
        const QImage img = AppIcon::picture(size);
        ASSERT_EQ(img.size(), QSize(size, size));
        // A calculator standing on a transparent ground.
        EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << size;
        EXPECT_EQ(img.pixelColor(size - 1, size / 2).alpha(), 0) << size;
        EXPECT_EQ(img.pixelColor(size / 2, size / 2).alpha(), 255) << size;
        EXPECT_EQ(img.pixelColor(size / 2, size * 3 / 4).alpha(), 255) << size;
    }
    // The windows' icon: a title bar's and a task switcher's sizes only.
    QList<QSize> window;
    for (int size : AppIcon::kWindowSizes)
        window << QSize(size, size);
    EXPECT_EQ(AppIcon::icon().availableSizes(), window);
}

}  // namespace
