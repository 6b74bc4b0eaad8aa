#pragma once

#include <QRect>

class QWindow;

// Where a window's content lies on screen as the X server has it: its
// corner on the root window and its size, in the screen's pixels. The
// window manager may have moved or sized the window to any pixel, which
// Qt's own coordinates keep only to the nearest of theirs at a scale such as
// 1.5. Qt's scaled geometry (DevicePlaces::scaledWindow) stands in on
// another platform, for a window not made yet, and when the server does not
// answer.
namespace XWindowPixels {

QRect of(const QWindow& window);

}  // namespace XWindowPixels
