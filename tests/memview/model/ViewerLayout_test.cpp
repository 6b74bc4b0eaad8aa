#include "memview/model/ViewerLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerLayoutTest, PlacesFollowTheFontAndTheWindow) {
    // A text 20 pixels high: rows of 24, the field 28, the stack 120.
    const ViewerLayout::Measures m{.wide = 150, .flagText = 50, .textHeight = 20};
    const ViewerLayout::Places p = ViewerLayout::place({600, 500}, m, 80);
    EXPECT_EQ(p.rowHeight, 24);
    EXPECT_EQ(p.alpha, QRect(20, 20, 150 + 80 + 10, 28));
    EXPECT_EQ(p.stack, QRect(20, 58, 150, 120));
    EXPECT_EQ(p.registers, QRect(20, 188, 150, 500 - 188 - 20));
    EXPECT_EQ(p.flags, QRect(180, 58, 80, 380 - 58 - 10));
    EXPECT_EQ(p.module, QRect(270, 20, 600 - 270 - 20, 20));
    EXPECT_EQ(p.program, QRect(270, 50, 310, 500 - 50 - 20));
    EXPECT_EQ(ViewerLayout::storedMinimum(130, 60, 20),
              QSize(20 + 130 + 10 + 130 + 10 + 60 + 20, 380));

    // The flag column is as wide as the flag text plus 20 or the first mode
    // button, whichever is wider.
    EXPECT_EQ(ViewerLayout::place({600, 500}, {150, 70, 20}, 80).flags.width(), 90);
    // Or the text plus the list's chrome (a scroll bar), where that is more.
    EXPECT_EQ(ViewerLayout::place({600, 500}, {150, 70, 20, 26}, 80).flags.width(), 96);
    EXPECT_EQ(ViewerLayout::place({600, 500}, {150, 50, 20, 26}, 80).flags.width(), 80);
}

TEST(ViewerLayoutTest, ModeButtonsStayAtTheBottom) {
    const ViewerLayout::Places p = ViewerLayout::place({480, 250}, {120, 50, 14}, 80);
    for (int i = 0; i < ViewerLayout::kModeButtons; ++i)
        EXPECT_EQ(p.modes[size_t(i)].top(), 130 + 20 * i) << i;
    EXPECT_EQ(p.flags.bottom() + 1, 130 - 10);
    EXPECT_EQ(p.modes[0].left(), p.flags.left());
    EXPECT_EQ(p.modes[0].width(), p.flags.width());
}

}  // namespace
