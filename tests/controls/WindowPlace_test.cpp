#include "controls/WindowPlace.h"

#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1600, 1200);
// A screen to the right of the first, with a panel of 30 pixels at its top.
const QRect kPanelled(1600, 30, 800, 570);

}  // namespace

TEST(WindowPlace, AFrameIsMovedTheLeastIntoTheArea) {
    const struct {
        const char* name;
        QRect frame, area, placed;
    } cases[] = {
        {"inside stays", {100, 100, 400, 300}, kScreen, {100, 100, 400, 300}},
        {"past the right edge", {1400, 100, 400, 300}, kScreen, {1200, 100, 400, 300}},
        {"past the bottom", {100, 1000, 400, 300}, kScreen, {100, 900, 400, 300}},
        {"past the corner", {1500, 1100, 400, 300}, kScreen, {1200, 900, 400, 300}},
        {"left of the area", {-50, 100, 400, 300}, kScreen, {0, 100, 400, 300}},
        {"above the panel", {1700, 0, 400, 300}, kPanelled, {1700, 30, 400, 300}},
        {"flush with every edge", {0, 0, 1600, 1200}, kScreen, {0, 0, 1600, 1200}},
        {"wider: its left edge shows", {300, 100, 1700, 300}, kScreen, {0, 100, 1700, 300}},
        {"taller: its title bar shows", {100, 200, 400, 700}, kPanelled, {1600, 30, 400, 700}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlace::inside(c.frame, c.area), c.placed) << c.name;
}

// The memory viewer beside the calculator: on its right where its width
// fits, else on its left, else moved inside from the right.
TEST(WindowPlace, AFrameStandsBesideTheAnchorWhereItFits) {
    const QRect anchor(100, 50, 430, 790);
    const struct {
        const char* name;
        QRect anchor;
        QSize size;
        QRect area;
        QRect placed;
    } cases[] = {
        {"on the right", anchor, {400, 790}, kScreen, {530, 50, 400, 790}},
        {"flush with the right edge",
         {1170, 50, 30, 790},
         {400, 790},
         kScreen,
         {1200, 50, 400, 790}},
        {"on the right, moved up", {100, 600, 430, 790}, {400, 790}, kScreen, {530, 410, 400, 790}},
        {"on the left", {1100, 50, 430, 790}, {400, 790}, kScreen, {700, 50, 400, 790}},
        {"over the anchor where neither side fits",
         {1620, 30, 420, 570},
         {417, 570},
         kPanelled,
         {1983, 30, 417, 570}},
        {"wider than the area", anchor, {1700, 300}, kScreen, {0, 50, 1700, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlace::beside(QRect(QPoint(0, 0), c.size), c.anchor, c.area), c.placed)
            << c.name;

    // A frame that stood on the anchor's left tries that side first.
    const QRect frame(0, 0, 400, 790);
    EXPECT_EQ(WindowPlace::beside(frame, {500, 50, 430, 790}, kScreen, true),
              QRect(100, 50, 400, 790));
    EXPECT_EQ(WindowPlace::beside(frame, anchor, kScreen, true), QRect(530, 50, 400, 790))
        << "no room on the left";
}

// Where beside() put a frame, give or take the slack; not a frame the user
// moved away, nor one above or below the anchor.
TEST(WindowPlace, AFrameTouchesTheAnchorFlushAgainstEitherSide) {
    const QRect anchor(100, 50, 430, 790);
    const struct {
        const char* name;
        QRect frame;
        bool touches;
    } cases[] = {
        {"flush on the right", {530, 50, 400, 790}, true},
        {"flush on the left", {-300, 50, 400, 790}, true},
        {"a border's width off", {534, 60, 400, 300}, true},
        {"a border's width over", {526, 50, 400, 790}, true},
        {"moved away", {600, 50, 400, 790}, false},
        {"over the anchor", {300, 50, 400, 790}, false},
        {"below the anchor", {530, 840, 400, 300}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlace::touches(c.frame, anchor, 8), c.touches) << c.name;
}

// The calculator grown at the screen's edge moves over as far as the viewer
// beside it needs, and no further than the screen; where the two cannot
// stand side by side it stays.
TEST(WindowPlace, TheAnchorMakesRoomBesideItWhereTheAreaHasIt) {
    const struct {
        const char* name;
        QRect anchor;
        int width;
        bool right;
        QRect moved;
    } cases[] = {
        {"room already", {100, 50, 700, 790}, 400, true, {100, 50, 700, 790}},
        {"on the right", {600, 50, 700, 790}, 400, true, {500, 50, 700, 790}},
        {"on the left", {300, 50, 700, 790}, 400, false, {400, 50, 700, 790}},
        {"no room for both", {600, 50, 1300, 790}, 400, true, {600, 50, 1300, 790}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlace::roomBeside(c.anchor, c.width, kScreen, c.right), c.moved) << c.name;
}
