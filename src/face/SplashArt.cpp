/*
 * Paints the About picture in code, back to front, so later shapes cover earlier ones. Splash
 * fills the whole image with a glow, builds the calculator from nested filled shapes measured from
 * body and top, then writes the rows of splashLines below it, each in the font that splashFont
 * gives. Coordinates are plain pixels of the 450 × 450 picture, with no scaling.
 */
#include "face/FaceArt.h"
#include "face/model/FaceAtlas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

// The About picture: a small drawing of the calculator over the program's name.
namespace FaceArt {

// Each row's rectangle spans the full 450 pixels, so centring the text in it centres it on the
// picture. The table is static, so the returned reference stays valid.
const std::array<SplashLine, 4>& splashLines() {
    static const std::array<SplashLine, 4> lines = {{
        {"qxztk simulation", QRect(0, 312, 450, 46), 34, true, QColor(236, 236, 240)},
        {"the ZTK programmable RPN calculator", QRect(0, 358, 450, 24), 14, false,
         QColor(214, 164, 52)},
        {"Version 1.0", QRect(0, 396, 450, 20), 12, false, QColor(150, 152, 160)},
        {"TVK Software", QRect(0, 416, 450, 20), 12, false, QColor(150, 152, 160)},
    }};
    return lines;
}

QFont splashFont(const SplashLine& line) {
    return font(QString::fromLatin1(kFallbackFamily), line.pixelSize, line.bold);
}

QImage Splash() {
    const QSize size = FaceAtlas::kSplash;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // This fill must come first: a new QImage holds undefined pixels. The bottom corners lie about
    // 359 pixels from the centre, beyond the radius of 330, and take the end colour.
    QRadialGradient glow(QPointF(225, 170), 330);
    glow.setColorAt(0, QColor(58, 62, 74));
    glow.setColorAt(1, QColor(14, 15, 19));
    p.fillRect(img.rect(), glow);

    // The calculator, upright in the middle.
    const QRectF body(150, 34, 150, 258);
    // Shapes are filled without outlines; the text at the end needs a pen again, or it would not
    // show.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(body.translated(5, 7), 14, 14);
    p.setBrush(QColor(8, 8, 10));
    p.drawRoundedRect(body, 14, 14);
    p.setBrush(Palette::kBody.lighter(150));
    p.drawRoundedRect(body.adjusted(1.2, 1.2, -1.2, -1.2), 13, 13);
    p.setBrush(Palette::kBody);
    p.drawRoundedRect(body.adjusted(3, 3, -3, -3), 11, 11);
    const QRectF top(body.left() + 3, body.top() + 3, body.width() - 6, 62);
    p.setBrush(Palette::kTopSection);
    p.drawRoundedRect(top, 11, 11);
    // Squares off the lower corners: the plain rectangle starts 20 pixels down, below the rounding
    // of 11, so only the upper corners stay round.
    p.drawRect(top.adjusted(0, 20, 0, 0));
    p.setBrush(QColor(12, 12, 14));
    p.drawRect(QRectF(top.left(), top.bottom() - 1.5, top.width(), 1.5));

    // Its display, in the display's own characters.
    const QRectF window(top.left() + 7, top.top() + 7, top.width() - 14, 30);
    p.setBrush(QColor(14, 14, 16));
    p.drawRoundedRect(window, 3.5, 3.5);
    const QRectF lcd = window.adjusted(3, 3, -3, -3);
    p.setBrush(Palette::kLcd);
    p.drawRoundedRect(lcd, 1.5, 1.5);
    const QString shown = QStringLiteral("QXZTK");
    const double unit = 0.55;
    // A position is 30 glyph pixels, a cell of 22 and a gap of 8, so glyphs start 16.5 pixels
    // apart; the fifth starts at 233 and ends near 245, inside the LCD's right edge at 287.
    for (int i = 0; i < shown.size(); ++i)
        drawGlyph(p, shown[i].unicode(), QPointF(lcd.left() + 4 + i * 30 * unit, lcd.top() + 1),
                  unit, Palette::kLcdInk);
    // The top row of flat keys.
    for (int k = 0; k < 4; ++k) {
        const double x = top.left() + 8 + k * 33 + (k >= 2 ? 2 : 0);
        p.setBrush(QColor(30, 30, 32));
        p.drawRoundedRect(QRectF(x, top.top() + 44, 27, 8), 2, 2);
    }

    // Key rows: gold labels over dark caps; the SHIFT key in gold.
    auto key = [&p](const QRectF& r, const QColor& face) {
        p.setBrush(QColor(6, 6, 7));
        p.drawRoundedRect(r, 2.5, 2.5);
        p.setBrush(face.lighter(160));
        p.drawRoundedRect(r.adjusted(0.8, 0.6, -0.8, -1.6), 2, 2);
        p.setBrush(face);
        p.drawRoundedRect(r.adjusted(1.1, 1.3, -1.1, -1.6), 2, 2);
    };
    const double x0 = body.left() + 15, y0 = top.bottom() + 14;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            // ENTER covers two columns: 25 to the next key plus its width of 18 makes 43, so
            // column 1 has no key of its own.
            if (row == 3 && col == 1) continue;
            const bool enter = row == 3 && col == 0;
            const QRectF r(x0 + col * 25, y0 + row * 26, enter ? 43 : 18, 14);
            p.setBrush(Palette::kGold);
            p.drawRect(QRectF(r.left() + 4, r.top() - 5, r.width() - 8, 1.6));
            key(r, row == 2 && col == 0 ? QColor(216, 164, 52) : Palette::kKeyFace);
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF r(x0 + col * 31.5, y0 + 104 + row * 19.5, 22, 14);
            // The bottom row has no gold labels.
            if (row < 3) {
                p.setBrush(Palette::kGold);
                p.drawRect(QRectF(r.left() + 5, r.top() - 4.5, r.width() - 10, 1.4));
            }
            key(r, Palette::kKeyFace);
        }
    }

    // The name, and who made it.
    for (const SplashLine& line : splashLines()) {
        p.setPen(line.colour);
        p.setFont(splashFont(line));
        p.drawText(line.place, Qt::AlignCenter, QString::fromLatin1(line.text));
    }
    return img;
}

}  // namespace FaceArt
