#pragma once

#include <QRect>

// Where a window opens, worked out on rectangles alone: the window's frame
// (its content with the window system's borders and title bar around it)
// and the available area of its screen (the screen less the panels and docks
// that the desktop keeps). A window that opens past that area has controls
// no one can reach without moving it first, so every window of the
// workbench is placed by these rules before it shows (ScreenFit applies
// them to widgets).
namespace WindowPlace {

// The frame moved the least distance that puts it whole inside area. A
// frame wider or taller than the area stands at the area's left or top edge:
// its title bar and close box stay within reach.
QRect inside(const QRect& frame, const QRect& area);

// The frame beside the anchor's frame (the calculator): flush against its
// right side with the same top where its width fits in area there (moved up
// or down into the area where it runs past the top or the bottom),
// else flush against its left side, else moved inside from the right side.
// With leftFirst the two sides change places: a frame that stood on the
// anchor's left stays there while it fits.
QRect beside(const QRect& frame, const QRect& anchor, const QRect& area, bool leftFirst = false);

// The anchor moved the least, inside the area, so that a frame of the given
// width stands beside it on the given side (right, else left) within the
// area; the anchor as it is where the area has no room for both.
QRect roomBeside(const QRect& anchor, int width, const QRect& area, bool right);

// Whether the frame stands flush against the anchor's right or left side,
// within slack pixels (what two windows' borders may differ by), beside
// some part of its height: where beside() put it on a screen with room.
bool touches(const QRect& frame, const QRect& anchor, int slack);

}  // namespace WindowPlace
