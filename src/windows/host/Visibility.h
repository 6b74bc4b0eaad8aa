#pragma once

#include <QList>
#include <QRect>

// The off-screen test of a saved window corner.
namespace General {

// True when the point (left, top) is NOT acceptably on screen: it must lie
// strictly inside the available area of the first or the second screen, the
// area's right and bottom edges drawn 10 pixels in. Only the first two
// screens count. `screens` holds the available areas, the main screen first.
bool Visibility(int top, int left, const QList<QRect>& screens);
// The same against the screens of this session.
bool Visibility(int top, int left);

// Where a window whose kept corner is the point (left, top) opens: there
// when the point is on screen, else at the default corner. The kept corner
// stays the user's all the same: a start on a smaller screen, or without the
// screen it was on, is no reason to forget it.
QPoint OpeningCorner(int left, int top, const QPoint& fallback);

// The available areas of the screens, the main screen first.
QList<QRect> AvailableScreens();

}  // namespace General
