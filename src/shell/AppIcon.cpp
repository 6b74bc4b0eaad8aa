/*
 * Paints the calculator's icon from plain shapes at whatever size is asked. picture() scales the
 * painter so that the drawing functions can all work on the same grid, then lays the body, the
 * display and the keys over one another in that order.
 */
#include "shell/AppIcon.h"

#include "face/FaceArt.h"

#include <QPainter>
#include <QPixmap>

namespace AppIcon {

namespace {

using namespace FaceArt::Palette;

// Drawn on a 64 × 64 design grid, scaled to the size.
void drawBody(QPainter& p) {
    const QRectF body(12, 2, 40, 60);
    // The pen stays off for drawDisplay() and drawKeys(), which set only the brush, so this
    // function must run first.
    p.setPen(Qt::NoPen);
    p.setBrush(kSurround);
    p.drawRoundedRect(body, 6, 6);
    p.setBrush(kBody);
    p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    p.setBrush(kTopSection);
    p.drawRoundedRect(QRectF(13.5, 3.5, 37, 19), 5, 5);
    // Squares off the lower corners: both shapes end at y 22.5, and only the upper corners stay
    // round.
    p.drawRect(QRectF(13.5, 12, 37, 10.5));
}

void drawDisplay(QPainter& p, bool detailed) {
    const QRectF lcd(17, 7, 30, 10);
    p.setBrush(kLcd);
    p.drawRoundedRect(lcd, 1.5, 1.5);
    if (!detailed) return;
    // A few segment-like digits.
    p.setBrush(kLcdInk);
    for (int i = 0; i < 5; ++i) {
        const double x = 19.5 + i * 5.2;
        p.drawRect(QRectF(x, 9.5, 3.2, 0.9));
        p.drawRect(QRectF(x, 11.55, 3.2, 0.9));
        p.drawRect(QRectF(x, 13.6, 3.2, 0.9));
        p.drawRect(QRectF(x + 2.3, 9.5, 0.9, 5));
    }
}

void drawKeys(QPainter& p, bool detailed) {
    const int columns = detailed ? 4 : 3;
    const int rows = detailed ? 5 : 3;
    const double left = 16, top = 26, width = 32, height = 32;
    const double gap = detailed ? 1.6 : 2.4;
    // With details a key is (32 - 1.6 × 3) / 4 = 6.8 wide; without them it is (32 - 2.4 × 2) / 3,
    // about 9.07.
    const double w = (width - gap * (columns - 1)) / columns;
    const double h = (height - gap * (rows - 1)) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRectF key(left + c * (w + gap), top + r * (h + gap), w, h);
            // The first key of the last row is SHIFT.
            p.setBrush(r == rows - 1 && c == 0 ? kGold : kLegend.darker(170));
            p.drawRoundedRect(key, 1.2, 1.2);
            if (detailed) {
                p.setBrush(kKeyFace);
                // The larger inset at the bottom leaves a thicker edge of the key's colour there.
                p.drawRoundedRect(key.adjusted(0.6, 0.6, -0.6, -1.4), 0.8, 0.8);
            }
        }
    }
}

}  // namespace

QImage picture(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    const bool detailed = size >= 32;
    drawBody(p);
    drawDisplay(p, detailed);
    drawKeys(p, detailed);
    return img;
}

QIcon icon() {
    QIcon icon;
    for (int size : kWindowSizes)
        icon.addPixmap(QPixmap::fromImage(picture(size)));
    return icon;
}

}  // namespace AppIcon
