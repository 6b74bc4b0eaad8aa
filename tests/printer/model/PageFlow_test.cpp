#include "printer/model/PageFlow.h"

#include <gtest/gtest.h>

namespace {

TEST(PageFlow, AnItemThatWouldPassTheBottomStartsTheNextPage) {
    PageFlow flow(10, 110, 16);  // room from 26 to 110
    int breaks = 0;
    flow.onNewPage = [&] { ++breaks; };
    EXPECT_EQ(flow.place(40), 26);
    flow.advance(48);
    EXPECT_EQ(flow.place(36), 74);  // ends at 110 exactly: it fits
    flow.advance(44);
    EXPECT_EQ(flow.place(0), 26);  // y 118 is already past the bottom
    EXPECT_EQ(flow.page(), 1);
    EXPECT_EQ(breaks, 1);
    flow.advance(10);
    EXPECT_EQ(flow.place(74), 36);
    flow.advance(74);
    EXPECT_EQ(flow.place(1), 26);  // would end at 111
    EXPECT_EQ(flow.page(), 2);
    // Taller than a page: at the top of one of its own, not a page per try.
    EXPECT_EQ(flow.place(500), 26);
    EXPECT_EQ(flow.page(), 2);
    flow.advance(508);
    EXPECT_EQ(flow.place(10), 26);
    EXPECT_EQ(flow.page(), 3);
    EXPECT_EQ(breaks, 3);
}

}  // namespace
