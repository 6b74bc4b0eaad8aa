/*
 * Settles on plain rectangles where a window's frame goes on its screen. Placements end in
 * inside(), which clamps the two axes independently through into(); only roomBeside() can skip
 * that, when it hands its anchor back unmoved. Nothing here keeps state.
 */
#include "controls/WindowPlace.h"

#include <algorithm>
#include <cstdlib>

namespace WindowPlace {

namespace {

// The start of a span of length `size` moved into [low, low + room): the
// least move, the low edge winning where the span is longer than the room.
int into(int start, int size, int low, int room) {
    // In a room of 1000 from 0, start 900 with size 300 gives 700; with size 1200 the min gives
    // -200 and the max lifts it to 0.
    return std::max(low, std::min(start, low + room - size));
}

}  // namespace

QRect inside(const QRect& frame, const QRect& area) {
    return QRect(QPoint(into(frame.x(), frame.width(), area.x(), area.width()),
                        into(frame.y(), frame.height(), area.y(), area.height())),
                 frame.size());
}

QRect beside(const QRect& frame, const QRect& anchor, const QRect& area, bool leftFirst) {
    const auto across = [&area](const QRect& r) {
        return r.left() >= area.left() && r.right() <= area.right();
    };
    // QRect's right() is the last column inside it, so the first free one is a pixel further.
    const QRect right(QPoint(anchor.right() + 1, anchor.top()), frame.size());
    const QRect left(QPoint(anchor.left() - frame.width(), anchor.top()), frame.size());
    const QRect& first = leftFirst ? left : right;
    const QRect& second = leftFirst ? right : left;
    if (across(first)) return inside(first, area);
    if (across(second)) return inside(second, area);
    // Neither side has room: the preferred place is pushed back into the area and may cover the
    // anchor.
    return inside(first, area);
}

QRect roomBeside(const QRect& anchor, int width, const QRect& area, bool right) {
    if (anchor.width() + width > area.width()) return anchor;
    // With an area 1000 wide from 0, an anchor 400 wide at 500 and width 300, left becomes 300,
    // leaving columns 700 to 999 free.
    const int left = right ? std::min(anchor.left(), area.right() + 1 - width - anchor.width())
                           : std::max(anchor.left(), area.left() + width);
    return inside(QRect(QPoint(left, anchor.top()), anchor.size()), area);
}

bool touches(const QRect& frame, const QRect& anchor, int slack) {
    if (frame.top() > anchor.bottom() || frame.bottom() < anchor.top()) return false;
    return std::abs(frame.left() - (anchor.right() + 1)) <= slack ||
           std::abs(frame.right() + 1 - anchor.left()) <= slack;
}

}  // namespace WindowPlace
