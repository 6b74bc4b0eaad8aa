#include "shell/AppIcon.h"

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
    const QList<QSize> sizes = AppIcon::icon().availableSizes();
    EXPECT_EQ(sizes.size(), qsizetype(AppIcon::kSizes.size()));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
}

}  // namespace
