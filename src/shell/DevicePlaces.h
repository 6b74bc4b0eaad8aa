#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

class QWindow;

// Places on screen in the screen's own pixels, as the window system counts
// them. Qt lays windows and widgets out in device-independent pixels, which
// a scale (QT_SCALE_FACTOR, or a screen's own) multiplies into the screen's:
// at a scale of 2 a window the screen shows at (40,74) 590 × 1118 stands at
// (20,37) 295 × 559 in Qt's coordinates, and so do the places of its
// widgets, the accessible objects' rect() among them.
//
// A window's content is taken where the window system has it (`window`
// below), and a place inside it is scaled from the window's corner, each
// edge rounded to the pixel it is painted from: so two widgets that meet in
// Qt's coordinates meet on screen too, at a scale of 1.5 as at 2.
namespace DevicePlaces {

// Where a window's content lies on screen, in the screen's pixels.
using WindowPixels = std::function<QRect(const QWindow&)>;

// The content of `window` from Qt's own geometry: its corner as Qt maps it
// to the screen, its size scaled. Exact at whole scales; at others the
// window system's may differ by a pixel where it moved or sized the window
// itself.
QRect scaledWindow(const QWindow& window);

// `rect`, in Qt's global coordinates, on screen in the screen's pixels:
// inside `window` where there is one, else scaled from the screen that
// holds its corner. A null rect (an object that is not shown) stays null.
QRect toScreen(const QRect& rect, const QWindow* window, const WindowPixels& pixels);

// The point of Qt's global coordinates that lies under the screen's pixel
// `point` (its centre), inside `window` where there is one, else on the
// screen whose pixels hold it.
QPoint fromScreen(const QPoint& point, const QWindow* window, const WindowPixels& pixels);

}  // namespace DevicePlaces
