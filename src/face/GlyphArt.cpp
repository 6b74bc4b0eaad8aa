#include "face/FaceArt.h"
#include "face/model/FaceAtlas.h"
#include "face/model/FaceDesign.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <array>
#include <cmath>

// The display characters are drawn as a slanted fourteen-segment LCD: outer
// frame, two half middle bars, two centre verticals and four diagonals. The
// five punctuation marks have narrow cells of their own and are drawn in the
// gaps between characters.
namespace FaceArt {

namespace {

enum Seg : uint16_t {
    kTop = 1 << 0,
    kUR = 1 << 1,
    kLR = 1 << 2,
    kBot = 1 << 3,
    kLL = 1 << 4,
    kUL = 1 << 5,
    kMidL = 1 << 6,
    kMidR = 1 << 7,
    kDiagUL = 1 << 8,
    kUpC = 1 << 9,
    kDiagUR = 1 << 10,
    kDiagLL = 1 << 11,
    kLowC = 1 << 12,
    kDiagLR = 1 << 13,
};
constexpr uint16_t kAllSegments = 0x3FFF;
constexpr uint16_t kMid = kMidL | kMidR;
constexpr uint16_t kBox = kTop | kUR | kLR | kBot | kLL | kUL;

// The character box inside the 22 × 35 cell, the bar thickness and the gap
// between neighbouring segments, in design pixels.
constexpr double kL = 3.4, kR = 18.6, kT = 6.5, kB = 31.0, kM = (kT + kB) / 2, kC = (kL + kR) / 2;
constexpr double kW = 2.9, kG = 0.55;
constexpr double kSlant = 0.09;

std::array<uint16_t, 128> makeTable() {
    std::array<uint16_t, 128> t{};
    for (int c = 0; c < 32; ++c)
        t[size_t(c)] = kAllSegments;  // no glyph of their own
    auto set = [&t](char c, uint16_t s) { t[size_t(uchar(c))] = s; };
    set(' ', 0);
    set('!', kUpC);
    set('"', kUpC | kUR);
    set('#', kUpC | kLowC | kMid | kBot | kUR | kLR);
    set('$', kTop | kUL | kMid | kLR | kBot | kUpC | kLowC);
    set('%', kUL | kDiagUR | kDiagLL | kLR | kMid);
    set('&', kTop | kDiagUL | kMidL | kLL | kBot | kDiagLR | kUpC);
    set('(', kDiagUR | kDiagLR);
    set(')', kDiagUL | kDiagLL);
    set('*', kDiagUL | kDiagUR | kDiagLL | kDiagLR | kUpC | kLowC | kMid);
    set('+', kUpC | kLowC | kMid);
    set('-', kMid);
    set('/', kDiagUR | kDiagLL);
    set('0', kBox);
    set('1', kUR | kLR | kDiagUR);
    set('2', kTop | kUR | kMid | kLL | kBot);
    set('3', kTop | kUR | kMidR | kLR | kBot);
    set('4', kUL | kMid | kUR | kLR);
    set('5', kTop | kUL | kMid | kLR | kBot);
    set('6', kTop | kUL | kLL | kBot | kLR | kMid);
    set('7', kTop | kUR | kLR);
    set('8', kBox | kMid);
    set('9', kTop | kUL | kUR | kMid | kLR | kBot);
    set('<', kDiagUR | kDiagLR);
    set('=', kMid | kBot);
    set('>', kDiagUL | kDiagLL);
    set('?', kTop | kUR | kMidR | kLowC);
    set('@', kTop | kUL | kLL | kBot | kUR | kMidR | kUpC);
    set('A', kTop | kUL | kUR | kLL | kLR | kMid);
    set('B', kTop | kUR | kLR | kBot | kUpC | kLowC | kMidR);
    set('C', kTop | kUL | kLL | kBot);
    set('D', kTop | kUR | kLR | kBot | kUpC | kLowC);
    set('E', kTop | kUL | kLL | kBot | kMidL);
    set('F', kTop | kUL | kLL | kMidL);
    set('G', kTop | kUL | kLL | kBot | kLR | kMidR);
    set('H', kUL | kLL | kUR | kLR | kMid);
    set('I', kTop | kBot | kUpC | kLowC);
    set('J', kUR | kLR | kBot | kLL);
    set('K', kUL | kLL | kMidL | kDiagUR | kDiagLR);
    set('L', kUL | kLL | kBot);
    set('M', kUL | kLL | kUR | kLR | kDiagUL | kDiagUR);
    set('N', kUL | kLL | kUR | kLR | kDiagUL | kDiagLR);
    set('O', kBox);
    set('P', kTop | kUL | kLL | kUR | kMid);
    set('Q', kBox | kDiagLR);
    set('R', kTop | kUL | kLL | kUR | kMid | kDiagLR);
    set('S', kTop | kUL | kMid | kLR | kBot);
    set('T', kTop | kUpC | kLowC);
    set('U', kUL | kLL | kBot | kLR | kUR);
    set('V', kUL | kLL | kDiagLL | kDiagUR);
    set('W', kUL | kLL | kUR | kLR | kDiagLL | kDiagLR);
    set('X', kDiagUL | kDiagUR | kDiagLL | kDiagLR);
    set('Y', kDiagUL | kDiagUR | kLowC);
    set('Z', kTop | kDiagUR | kDiagLL | kBot);
    set('[', kTop | kUL | kLL | kBot);
    set('\\', kDiagUL | kDiagLR);
    set(']', kTop | kUR | kLR | kBot);
    set('_', kBot);
    set('`', kUpC | kUR);  // the display's double quote
    // Lower case: small forms in the lower half where they read well, the
    // capital form elsewhere.
    for (char c = 'a'; c <= 'z'; ++c)
        t[size_t(uchar(c))] = t[size_t(uchar(c - 32))];
    set('a', kMidL | kLL | kBot | kLowC);
    set('b', kUL | kLL | kBot | kLR | kMid);
    set('c', kMid | kLL | kBot);
    set('d', kUR | kLR | kBot | kLL | kMid);
    set('e', kMidL | kLL | kBot | kDiagLL);
    set('h', kUL | kLL | kMid | kLR);
    set('n', kLL | kMid | kLR);
    set('o', kMid | kLL | kLR | kBot);
    set('r', kLL | kMidL);
    set('u', kLL | kBot | kLR);
    set('{', kTop | kBot | kMidL | kUpC | kLowC);
    set('|', kUpC | kLowC);
    set('}', kTop | kBot | kMidR | kUpC | kLowC);
    // Codes 12 (µ), 13 (∆), 29 (≠), 94 (↑), 126 (Σ) and 127
    // (the running indicator) are drawn by hand.
    return t;
}

const std::array<uint16_t, 128>& table() {
    static const std::array<uint16_t, 128> t = makeTable();
    return t;
}

// A horizontal bar with pointed ends, or a square end where it meets its
// other half in the middle (so that a minus sign reads as one bar).
QPolygonF hbar(double x0, double x1, double y, bool squareLeft = false, bool squareRight = false) {
    const double h = kW / 2;
    QPolygonF bar;
    if (squareLeft)
        bar << QPointF(x0, y + h) << QPointF(x0, y - h);
    else
        bar << QPointF(x0, y) << QPointF(x0 + h, y - h);
    if (squareRight)
        bar << QPointF(x1, y - h) << QPointF(x1, y + h);
    else
        bar << QPointF(x1 - h, y - h) << QPointF(x1, y) << QPointF(x1 - h, y + h);
    if (!squareLeft) bar << QPointF(x0 + h, y + h);
    return bar;
}

QPolygonF vbar(double x, double y0, double y1) {
    const double h = kW / 2;
    return QPolygonF({QPointF(x, y0), QPointF(x + h, y0 + h), QPointF(x + h, y1 - h),
                      QPointF(x, y1), QPointF(x - h, y1 - h), QPointF(x - h, y0 + h)});
}

// A diagonal bar across the space between a corner and the centre: a band
// from the corner's inner edge to the centre's, thinner than the straight bars
// so that its slant shows.
QPolygonF diag(QPointF corner, QPointF centre) {
    const double dx = centre.x() > corner.x() ? 1 : -1;
    const double dy = centre.y() > corner.y() ? 1 : -1;
    const double w = 1.9;
    const QPointF a(corner.x() + dx * (kW / 2 + kG * 0.6), corner.y() + dy * (kW / 2 + kG * 0.6));
    const QPointF b(centre.x() - dx * (kW / 2 + kG * 0.6), centre.y() - dy * (kW / 2 + kG * 0.6));
    return QPolygonF({QPointF(a.x(), a.y()), QPointF(a.x() + dx * w, a.y()),
                      QPointF(b.x(), b.y() - dy * w * 1.6), QPointF(b.x(), b.y()),
                      QPointF(b.x() - dx * w, b.y()), QPointF(a.x(), a.y() + dy * w * 1.6)});
}

QPolygonF segment(int bit) {
    switch (bit) {
        case kTop:
            return hbar(kL + kG, kR - kG, kT);
        case kBot:
            return hbar(kL + kG, kR - kG, kB);
        case kUL:
            return vbar(kL, kT + kG, kM - kG);
        case kLL:
            return vbar(kL, kM + kG, kB - kG);
        case kUR:
            return vbar(kR, kT + kG, kM - kG);
        case kLR:
            return vbar(kR, kM + kG, kB - kG);
        case kMidL:
            return hbar(kL + kG, kC - 0.25, kM, false, true);
        case kMidR:
            return hbar(kC + 0.25, kR - kG, kM, true, false);
        case kUpC:
            return vbar(kC, kT + kW / 2 + kG, kM - kG);
        case kLowC:
            return vbar(kC, kM + kG, kB - kW / 2 - kG);
        case kDiagUL:
            return diag(QPointF(kL, kT), QPointF(kC, kM));
        case kDiagUR:
            return diag(QPointF(kR, kT), QPointF(kC, kM));
        case kDiagLL:
            return diag(QPointF(kL, kB), QPointF(kC, kM));
        case kDiagLR:
            return diag(QPointF(kR, kB), QPointF(kC, kM));
        default:
            return QPolygonF();
    }
}

// The slant of the characters, about the middle of the character box.
QTransform slant(double middle) {
    return QTransform(1, 0, -kSlant, 1, kSlant * middle, 0);
}

void dot(QPainter& p, double x, double y) {
    const double s = 3.0;
    p.drawRoundedRect(QRectF(x - s / 2, y - s / 2, s, s), 0.6, 0.6);
}

void commaTail(QPainter& p, double x, double y) {
    const double s = 3.0;
    p.drawPolygon(QPolygonF({QPointF(x + s / 2, y), QPointF(x + s / 2, y + s / 2 + 0.4),
                             QPointF(x - s / 2 - 0.6, y + 5.0), QPointF(x - s / 2 - 0.4, y + 4.0),
                             QPointF(x - s / 2 + 0.4, y)}));
}

// Punctuation is drawn lower by the display (five pixels at 100 %), so its
// slant turns about a point five pixels higher.
void drawPunctuation(QPainter& p, int code) {
    p.setTransform(slant(kM - 5), true);
    const double x = 4.0;
    const double base = kB - 5;  // on the characters' bottom bar once drawn lower
    switch (code) {
        case '.':
            dot(p, x, base);
            break;
        case ',':
            dot(p, x, base);
            commaTail(p, x, base);
            break;
        case ':':
            dot(p, x, kM - 5 - 5.5);
            dot(p, x, kM - 5 + 5.5);
            break;
        case ';':
            dot(p, x, kM - 5 - 5.5);
            dot(p, x, kM - 5 + 5.5);
            commaTail(p, x, kM - 5 + 5.5);
            break;
        case '\'':
            p.drawPolygon(vbar(x, 0.5, 6.0));
            break;
        default:
            break;
    }
}

// Strokes in the segments' weight, for the signs drawn by hand.
void strokes(QPainter& p, const QList<QPolygonF>& lines, double width = kW) {
    p.save();
    p.setPen(QPen(p.brush().color(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    for (const QPolygonF& line : lines)
        p.drawPolyline(line);
    p.restore();
}

void drawSign(QPainter& p, int code) {
    const double h = kW / 2;
    switch (code) {
        case 12:  // µ: a u set a little high, with a tail down the left
            p.drawPolygon(vbar(kL, kM - 5.0, kB + 3.5));
            p.drawPolygon(vbar(kR, kM - 5.0, kB - 3.0 - kG));
            p.drawPolygon(hbar(kL + kG, kR - kG, kB - 3.0));
            break;
        case 13:  // ∆: a triangle standing on the bottom bar
            p.drawPolygon(hbar(kL, kR, kB));
            strokes(p, {QPolygonF({QPointF(kL + h, kB - h), QPointF(kC, kT + 1.0),
                                   QPointF(kR - h, kB - h)})});
            break;
        case 29:  // ≠
            p.drawPolygon(hbar(kL + kG, kR - kG, kM - 3.5));
            p.drawPolygon(hbar(kL + kG, kR - kG, kM + 3.5));
            strokes(p, {QPolygonF({QPointF(kC - 4.0, kB - 1.0), QPointF(kC + 4.0, kT + 2.0)})},
                    2.0);
            break;
        case 94:  // ↑
            p.drawPolygon(vbar(kC, kT + 2.5, kB - kG));
            strokes(p, {QPolygonF({QPointF(kL + 0.6, kM - 2.0), QPointF(kC, kT),
                                   QPointF(kR - 0.6, kM - 2.0)})});
            break;
        case 126:  // Σ
            p.drawPolygon(hbar(kL, kR, kT));
            p.drawPolygon(hbar(kL, kR, kB));
            strokes(p, {QPolygonF({QPointF(kL + 1.2, kT + 1.8), QPointF(kC + 1.2, kM),
                                   QPointF(kL + 1.2, kB - 1.8)})});
            break;
        case 127:  // running: a small arrowhead flying right
            p.drawPolygon(QPolygonF({QPointF(kL + 1, kM - 6.5), QPointF(kR - 0.5, kM),
                                     QPointF(kL + 1, kM + 6.5), QPointF(kL + 4.5, kM)}));
            break;
        default:
            break;
    }
}

bool handDrawn(int code) {
    return code == 12 || code == 13 || code == 29 || code == 94 || code == 126 || code == 127;
}

}  // namespace

void drawGlyph(QPainter& p, int code, QPointF origin, double unit, const QColor& ink) {
    if (code < 0 || code > 127) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(origin);
    p.scale(unit, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (FaceAtlas::isPunctuation(code)) {
        drawPunctuation(p, code);
    } else {
        p.setTransform(slant(kM), true);
        if (handDrawn(code)) {
            drawSign(p, code);
        } else {
            const uint16_t segments = table()[size_t(code)];
            for (int bit = 1; bit <= kDiagLR; bit <<= 1)
                if (segments & bit) p.drawPolygon(segment(bit));
        }
    }
    p.restore();
}

QImage Char(int r) {
    QImage img(FaceAtlas::kChar * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(Palette::kLcd);
    QPainter p(&img);
    for (int k = 0; k < 128; ++k)
        drawGlyph(p, k, QPointF(0, FaceAtlas::glyph(k).y() * r), r, Palette::kLcdInk);
    return img;
}

}  // namespace FaceArt
