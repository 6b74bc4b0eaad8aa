/*
 * Checks that a page layout written as settings text reads back the same, and that malformed text
 * gives no layout at all.
 */
#include "printer/PageSetup.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(PageSetup, KeptAsTextAndReadBack) {
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                         QMarginsF(36, 18, 36, 18), QPageLayout::Point);
    // The size stays upright, 595 by 842 points for A4, even in landscape, because orientation is
    // its own field.
    const QString kept = PageSetup::settingsOf(a4);
    EXPECT_EQ(kept, "size=595x842;orientation=landscape;margins=36,18,36,18");
    const auto back = PageSetup::layoutOf(kept);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pageSize().id(), QPageSize::A4);
    EXPECT_EQ(back->orientation(), QPageLayout::Landscape);
    EXPECT_EQ(back->margins(QPageLayout::Point), QMarginsF(36, 18, 36, 18));

    // One missing field, zero width, unknown orientation or short margin list is enough to reject
    // the whole text.
    for (const char* damaged :
         {"", "size=595x842", "size=0x842;orientation=portrait;margins=0,0,0,0",
          "size=595x842;orientation=sideways;margins=0,0,0,0",
          "size=595x842;orientation=portrait;margins=1,2,3",
          "size=axb;orientation=portrait;margins=0,0,0,0", "garbage"})
        EXPECT_FALSE(PageSetup::layoutOf(damaged).has_value()) << damaged;
}

}  // namespace
