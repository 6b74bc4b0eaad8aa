#include "core/KeyTable.h"
#include "face/FaceArt.h"
#include "face/model/FaceAtlas.h"
#include "face/model/KeyLegends.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// The sprite sheet: frame tiles for the case, the top section and the display
// bezel, the key caps, the SHIFT and top-row keys and the annunciators.
namespace FaceArt {

namespace {

constexpr int kNine = 120;  // a frame is drawn whole on 3 × 3 tiles and cut up

QPainterPath roundedPath(const QRectF& r, double top, double bottom) {
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    if (top > 0) path.quadTo(r.topRight(), QPointF(r.right(), r.top() + top));
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom > 0) path.quadTo(r.bottomRight(), QPointF(r.right() - bottom, r.bottom()));
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom > 0) path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottom));
    path.lineTo(r.left(), r.top() + top);
    if (top > 0) path.quadTo(r.topLeft(), QPointF(r.left() + top, r.top()));
    path.closeSubpath();
    return path;
}

// A panel of the case: a dark outline, a bevel lit from above and a flat
// face. The bevel is uniform along the straight edges so the tiles stretch.
struct CaseStyle {
    QColor face;
    QColor surround;
    double radiusTop;
    double radiusBottom;
    bool lip;  // the top section's lower edge: a bright lip over a shadow
};

QImage caseNine(const CaseStyle& s, int r) {
    QImage img(kNine * r, kNine * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(s.surround);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(r, r);
    const double outline = 1.2, bevel = 3.0;
    // When the lip closes the bottom, the sides run on past it (square corners).
    const QRectF outer(0, 0, kNine, s.lip ? kNine + 20 : kNine);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 8, 10));
    p.drawPath(roundedPath(outer, s.radiusTop, s.radiusBottom));

    QLinearGradient ring(0, 0, 0, kNine);
    ring.setColorAt(0.0, s.face.lighter(185));
    ring.setColorAt(0.22, s.face.lighter(135));
    ring.setColorAt(0.34, s.face.lighter(125));
    ring.setColorAt(0.66, s.face.lighter(125));
    ring.setColorAt(0.80, s.face.darker(140));
    ring.setColorAt(1.0, s.face.darker(190));
    p.setBrush(ring);
    const QRectF ringRect = outer.adjusted(outline, outline, -outline, -outline);
    p.drawPath(roundedPath(ringRect, s.radiusTop - outline, s.radiusBottom - outline));

    p.setBrush(s.face);
    const QRectF faceRect = ringRect.adjusted(bevel, bevel, -bevel, -bevel);
    p.drawPath(
        roundedPath(faceRect, s.radiusTop - outline - bevel, s.radiusBottom - outline - bevel));
    if (s.lip) {
        p.setBrush(s.face.lighter(150));
        p.drawRect(QRectF(0, kNine - 5, kNine, 1.6));
        p.setBrush(QColor(12, 12, 14));
        p.drawRect(QRectF(0, kNine - 3.4, kNine, 3.4));
    }
    return img;
}

// The display window: a black frame around the LCD, slightly shaded inside.
QImage bezelNine(int r) {
    QImage img(kNine * r, kNine * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(Palette::kTopSection);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::kTopSection.lighter(150));
    p.drawRoundedRect(QRectF(0, 0, kNine, kNine), 8, 8);
    p.setBrush(QColor(14, 14, 16));
    p.drawRoundedRect(QRectF(0.8, 0.8, kNine - 1.6, kNine - 1.6), 7.4, 7.4);
    const QRectF lcd(7, 7, kNine - 14, kNine - 14);
    p.setBrush(Palette::kLcd.darker(125));
    p.drawRoundedRect(lcd, 2.5, 2.5);
    p.setBrush(Palette::kLcd);
    p.drawRoundedRect(lcd.adjusted(1.2, 1.4, 0, 0), 2, 2);
    return img;
}

// Copies the nine tiles of a frame into the sheet: tile columns c0..c0+2, the
// frame's top, middle and bottom rows into the given sheet rows.
void placeNine(QPainter& sheet, const QImage& nine, int c0, int top, int middle, int bottom,
               int r) {
    const int rows[3] = {top, middle, bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect tile = FaceAtlas::tile(c0 + col, rows[row]);
            sheet.drawImage(QRect(tile.topLeft() * r, tile.size() * r), nine,
                            QRect(col * 40 * r, row * 40 * r, 40 * r, 40 * r));
        }
    }
}

// The band under the top section: the case's middle row with a shadow cast
// from the section above.
void placeBand(QPainter& sheet, const QImage& body, int r) {
    for (int col = 0; col < 3; ++col) {
        const QRect tile = FaceAtlas::tile(6 + col, 0);
        const QRect dest(tile.topLeft() * r, tile.size() * r);
        sheet.drawImage(dest, body, QRect(col * 40 * r, 40 * r, 40 * r, 40 * r));
        QLinearGradient shade(0, dest.top(), 0, dest.top() + 9 * r);
        shade.setColorAt(0, QColor(0, 0, 0, 170));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        sheet.fillRect(dest.adjusted(0, 0, 0, -(40 - 9) * r), shade);
    }
}

QRectF scaled(const QRect& r, int k) {
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

// A key cap on the body: outline, a darker skirt and the flat face on which
// the legends and labels are drawn.
void keyCap(QPainter& p, const QRectF& area, bool pressed, const QColor& face, const QColor& body,
            double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(area, body);
    // A soft shadow on the body, gone when the key is down.
    if (!pressed) {
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(area.adjusted(0.5, 1.5, -0.5, 0), radius + 1.5, radius + 1.5);
    }
    const QRectF cap = area.adjusted(1, 0.5, -1, -1.0);
    p.setBrush(QColor(6, 6, 7));
    p.drawRoundedRect(cap, radius + 1, radius + 1);
    // The skirt, darker below the face.
    p.setBrush(face.darker(pressed ? 140 : 185));
    p.drawRoundedRect(cap.adjusted(0.8, 0.8, -0.8, -0.6), radius, radius);
    const QRectF top = QRectF(cap.left() + 1.6, cap.top() + 1.0, cap.width() - 3.2,
                              cap.height() - (pressed ? 2.4 : 3.6));
    if (!pressed) {
        p.setBrush(face.lighter(185));
        p.drawRoundedRect(top, radius - 0.5, radius - 0.5);
        p.setBrush(face);
        p.drawRoundedRect(top.adjusted(0.6, 1.1, -0.6, 0), radius - 0.8, radius - 0.8);
    } else {
        // Pressed in: the face meets a dark rim, lit only faintly from below.
        p.setBrush(face.darker(220));
        p.drawRoundedRect(top, radius - 0.5, radius - 0.5);
        p.setBrush(face.lighter(125));
        p.drawRoundedRect(top.adjusted(0.9, 1.8, -0.9, -0.2), radius - 0.8, radius - 0.8);
        p.setBrush(face);
        p.drawRoundedRect(top.adjusted(0.9, 1.8, -0.9, -0.9), radius - 0.8, radius - 0.8);
    }
    p.restore();
}

void drawSprite(QPainter& p, const QRect& region, const QString& text, double size, int r) {
    const QRectF box = scaled(region, r);
    p.fillRect(box, Palette::kLcd);
    QFont f = font(QString::fromLatin1(kFallbackFamily), size * r, true);
    drawLegend(p, box, text, f, Palette::kLcdInk);
}

}  // namespace

QImage Graph(int r) {
    QImage img(FaceAtlas::kGraph * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(Palette::kSurround);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Frames: the bezel (columns 0..2), the top section (3..5), the case (6..8).
    placeNine(p, bezelNine(r), 0, 0, 1, 2, r);
    placeNine(p, caseNine({Palette::kTopSection, Palette::kSurround, 16, 0, true}, r), 3, 0, 1, 2,
              r);
    const QImage body = caseNine({Palette::kBody, Palette::kSurround, 16, 16, false}, r);
    placeNine(p, body, 6, 3, 1, 2, r);
    placeBand(p, body, r);

    // Key caps.
    for (bool pressed : {false, true}) {
        p.save();
        p.scale(r, r);
        keyCap(p, FaceAtlas::keyBackground(pressed), pressed, Palette::kKeyFace, Palette::kBody,
               4.5);
        // SHIFT: a gold key.
        const QRect shift = FaceAtlas::shiftKey(pressed);
        keyCap(p, shift, pressed, pressed ? QColor(196, 146, 40) : QColor(216, 164, 52),
               Palette::kBody, 4.5);
        p.restore();
        QFont f = font(QString::fromLatin1(kFallbackFamily), 9.5 * r, true);
        const QRectF shiftFace =
            scaled(shift, r).adjusted(3 * r, (pressed ? 3 : 2) * r, -3 * r, -(pressed ? 7 : 8) * r);
        drawLegend(p, shiftFace, KeyLegends::onKey(KeyTable::kShift), f, QColor(70, 44, 4));

        // The top row: flat keys on the top section.
        for (int k = 0; k < 4; ++k) {
            const QRect key = FaceAtlas::modeKey(k, pressed);
            p.save();
            p.scale(r, r);
            keyCap(p, key, pressed, QColor(40, 40, 43), Palette::kTopSection, 4);
            p.restore();
            QFont mf = font(QString::fromLatin1(kFallbackFamily), 10 * r, true);
            const QRectF face = scaled(key, r).adjusted(4 * r, (pressed ? 2 : 1) * r, -4 * r,
                                                        -(pressed ? 3 : 4) * r);
            drawLegend(p, face, KeyLegends::onKey(KeyTable::kPower + k), mf,
                       pressed ? Palette::kLegendPressed : Palette::kLegend);
        }
    }

    // Annunciators and the flag digits, dark on the LCD.
    const char* const kNames[5] = {"USER", "", "SHIFT", "PRGM", "ALPHA"};
    for (int i = 0; i < 5; ++i) {
        if (i == 1) continue;
        drawSprite(p, FaceAtlas::annunciator(i), QString::fromLatin1(kNames[i]), 8.5, r);
    }
    drawSprite(p, FaceAtlas::radSprite(), QStringLiteral("RAD"), 8.5, r);
    drawSprite(p, FaceAtlas::gradSprite(), QStringLiteral("GRAD"), 8.5, r);
    for (int n = 0; n < 5; ++n)
        drawSprite(p, FaceAtlas::annunciator(5 + n), QString::number(n), 9, r);
    return img;
}

}  // namespace FaceArt
