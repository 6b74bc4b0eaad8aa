#include "face/FaceShape.h"

#include "face/FaceArt.h"

#include <QBitmap>
#include <QImage>

#include <vector>

namespace FaceShape {

namespace {

// The surround as drawn, give or take the rounding of a stretched tile.
bool isSurround(QRgb pixel) {
    constexpr int kTolerance = 4;
    const QColor& s = FaceArt::Palette::kSurround;
    return qAbs(qRed(pixel) - s.red()) <= kTolerance &&
           qAbs(qGreen(pixel) - s.green()) <= kTolerance &&
           qAbs(qBlue(pixel) - s.blue()) <= kTolerance;
}

}  // namespace

QRegion outline(const QImage& backdrop) {
    if (backdrop.isNull()) return {};
    // The shape is in the window's own coordinates: a backdrop drawn for a
    // high-density screen is taken at the size it is shown.
    const QSize shown = backdrop.deviceIndependentSize().toSize();
    const QImage image = (backdrop.size() == shown ? backdrop
                                                   : backdrop.scaled(shown, Qt::IgnoreAspectRatio,
                                                                     Qt::FastTransformation))
                             .convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Flood fill over the surround from every edge pixel that shows it.
    std::vector<bool> outside(size_t(w) * size_t(h), false);
    std::vector<QPoint> pending;
    auto visit = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        if (outside[at] || !isSurround(image.pixel(x, y))) return;
        outside[at] = true;
        pending.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (p.x() > 0) visit(p.x() - 1, p.y());
        if (p.x() < w - 1) visit(p.x() + 1, p.y());
        if (p.y() > 0) visit(p.x(), p.y() - 1);
        if (p.y() < h - 1) visit(p.x(), p.y() + 1);
    }

    // Black (index 1) is inside: the set bits of the bitmap.
    QImage shape(w, h, QImage::Format_MonoLSB);
    shape.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    shape.fill(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!outside[size_t(y) * size_t(w) + size_t(x)]) shape.setPixel(x, y, 1);
    return QRegion(QBitmap::fromImage(shape));
}

}  // namespace FaceShape
