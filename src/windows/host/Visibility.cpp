/*
 * Judges a saved window corner against the screens at hand: the work areas are listed main screen
 * first, the corner is tested against the first two, and the given fallback replaces one that lies
 * in neither.
 */
#include "windows/host/Visibility.h"

#include <QGuiApplication>
#include <QScreen>

namespace General {

namespace {

bool inside(const QRect& area, int top, int left) {
    // For an area at 0, 0 of 1920 x 1040, left passes from 1 to 1909 and top from 1 to 1029.
    const int L = area.x();
    const int T = area.y();
    const int R = L + area.width() - 10;
    const int B = T + area.height() - 10;
    return T < top && top < B && L < left && left < R;
}

}  // namespace

bool Visibility(int top, int left, const QList<QRect>& screens) {
    if (screens.isEmpty()) return true;
    const QRect& first = screens.at(0);
    const QRect& second = screens.size() >= 2 ? screens.at(1) : first;
    return !inside(first, top, left) && !inside(second, top, left);
}

bool Visibility(int top, int left) {
    return Visibility(top, left, AvailableScreens());
}

QPoint OpeningCorner(int left, int top, const QPoint& fallback) {
    return Visibility(top, left) ? fallback : QPoint(left, top);
}

QList<QRect> AvailableScreens() {
    QList<QRect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.append(primary->availableGeometry());
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary) areas.append(s->availableGeometry());
    return areas;
}

}  // namespace General
