#include "shell/DevicePlaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace DevicePlaces {

namespace {

// A length of Qt's coordinates from the window's corner, in the screen's
// pixels: `whole` (the window's own width or height) is the window system's
// `wholeOnScreen`, whatever the scale made of it.
int scaled(int length, qreal ratio, int whole, int wholeOnScreen) {
    return length == whole ? wholeOnScreen : qRound(length * ratio);
}

// The screen under a point of Qt's coordinates, else the main one.
const QScreen* screenAt(const QPoint& point) {
    if (const QScreen* screen = QGuiApplication::screenAt(point)) return screen;
    return QGuiApplication::primaryScreen();
}

// The screen whose pixels hold a point in the screen's pixels: its corner
// stands where Qt has it, its size is scaled.
const QScreen* screenUnder(const QPoint& point) {
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect g = screen->geometry();
        if (QRect(g.topLeft(), g.size() * screen->devicePixelRatio()).contains(point))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

QRect scaledWindow(const QWindow& window) {
    const qreal ratio = window.devicePixelRatio();
    const QScreen* screen = window.screen();
    const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
    // The corner as a point between Qt's pixels: the window system's own
    // corner, scaled down without rounding.
    const QPointF corner = window.mapToGlobal(QPointF(0, 0));
    return {(origin + (corner - origin) * ratio).toPoint(), window.size() * ratio};
}

QRect toScreen(const QRect& rect, const QWindow* window, const WindowPixels& pixels) {
    if (rect.isNull()) return rect;
    if (window) {
        const QRect content = pixels(*window);
        const qreal ratio = window->devicePixelRatio();
        const QPoint from = rect.topLeft() - window->mapToGlobal(QPoint(0, 0));
        const QPoint to = from + QPoint(rect.width(), rect.height());
        const QSize whole = window->size();
        const int left = scaled(from.x(), ratio, whole.width(), content.width());
        const int top = scaled(from.y(), ratio, whole.height(), content.height());
        const int right = scaled(to.x(), ratio, whole.width(), content.width());
        const int bottom = scaled(to.y(), ratio, whole.height(), content.height());
        return {content.x() + left, content.y() + top, right - left, bottom - top};
    }
    const QScreen* screen = screenAt(rect.topLeft());
    if (!screen) return rect;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPoint from = rect.topLeft() - origin;
    const QPoint to = from + QPoint(rect.width(), rect.height());
    const QPoint left = origin + from * ratio;
    const QPoint right = origin + to * ratio;
    return {left.x(), left.y(), right.x() - left.x(), right.y() - left.y()};
}

QPoint fromScreen(const QPoint& point, const QWindow* window, const WindowPixels& pixels) {
    // The pixel's centre, so that a pixel belongs to the object it is
    // painted from, however the scale cut it.
    const QPointF centre = QPointF(point) + QPointF(0.5, 0.5);
    QPointF corner;
    QPointF onScreen;
    qreal ratio = 1;
    if (window) {
        corner = window->mapToGlobal(QPoint(0, 0));
        onScreen = pixels(*window).topLeft();
        ratio = window->devicePixelRatio();
    } else if (const QScreen* screen = screenUnder(point)) {
        corner = onScreen = screen->geometry().topLeft();
        ratio = screen->devicePixelRatio();
    }
    const QPointF at = corner + (centre - onScreen) / ratio;
    return {int(std::floor(at.x())), int(std::floor(at.y()))};
}

}  // namespace DevicePlaces
