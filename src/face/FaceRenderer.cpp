#include "face/FaceRenderer.h"

#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "face/FaceArt.h"
#include "face/FaceResources.h"
#include "face/model/Backdrop.h"
#include "face/model/DisplayLine.h"
#include "face/model/FaceAtlas.h"
#include "face/model/FaceLayout.h"
#include "face/model/FaceScale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

using Picture = FaceResources::Picture;

QRect times(const QRect& r, int k) {
    return QRect(r.topLeft() * k, r.size() * k);
}

// A region of an atlas at a target size, smoothly resampled (averaged when
// shrinking, so small faces stay crisp).
QImage piece(const QImage& atlas, const QRect& region, QSize target) {
    QImage p = atlas.copy(region);
    if (p.size() == target || target.isEmpty()) return p;
    return p.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Draws a region of an atlas over dest. Stretching (the backdrop's tiles) is
// drawn straight through the painter rather than through a full-size copy.
void drawPiece(QPainter& p, const QRect& dest, const QImage& atlas, const QRect& region) {
    if (dest.size() == region.size()) {
        p.drawImage(dest.topLeft(), atlas, region);
    } else if (dest.width() >= region.width() && dest.height() >= region.height()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(dest, atlas.copy(region));
        p.restore();
    } else {
        p.drawImage(dest.topLeft(), piece(atlas, region, dest.size()));
    }
}

// The drawing ratio for a picture shown `magnification` times its design size:
// exact copies at 1, and otherwise art at least as large as the result so that
// it is only ever shrunk.
int ratioFor(double magnification) {
    if (std::abs(magnification - 1.0) < 1e-9) return 1;
    return magnification <= 2.0 ? 2 : 3;
}

int ratioForScale(int scale) {
    return ratioFor(scale / 100.0);
}

QImage newPicture(QSize size) {
    return QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

FaceRenderer::FaceRenderer(FaceResources& resources) : res_(resources) {}

const QImage& FaceRenderer::atlasFor(KeyFaces::Source source, int r) const {
    switch (source) {
        case KeyFaces::Source::Graph:
            return res_.atlas(Picture::Graph, r);
        case KeyFaces::Source::KTop:
            return res_.atlas(Picture::KTop, r);
        case KeyFaces::Source::KBottom:
            return res_.atlas(Picture::KBottom, r);
        case KeyFaces::Source::FLabels:
            break;
    }
    return res_.atlas(Picture::FLabels, r);
}

QSize FaceRenderer::measureLabel(const QString& text) const {
    const QFontMetricsF fm(FaceArt::font(family_, KeyFaces::Label::kTextSize));
    return QSize(int(std::ceil(fm.horizontalAdvance(text))), int(std::ceil(fm.height())));
}

QImage FaceRenderer::UserLabel(int width, const QString& text, bool highlighted, bool strip,
                               int r) const {
    namespace L = KeyFaces::Label;
    width = std::max(width, 1);
    const int height = strip ? L::kStripHeight : L::kKeyHeight;
    const QColor background(L::kBackground[0], L::kBackground[1], L::kBackground[2]);
    QColor ink;
    if (strip)
        ink = highlighted ? QColor(255, 255, 0) : QColor(181, 133, 0);
    else
        ink = highlighted ? QColor(255, 255, 255) : QColor(200, 200, 200);

    QImage result = newPicture(QSize(width, height) * r);
    result.fill(background);
    const QSize textSize = measureLabel(text);
    const QRect at = L::fit(textSize, width, height);
    if (at.isEmpty()) return result;

    // The text on its own picture, baseline 4 above its foot, then copied in.
    QImage t = newPicture(textSize * r);
    t.fill(background);
    {
        QPainter p(&t);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(r, r);
        p.setFont(FaceArt::font(family_, L::kTextSize));
        p.setPen(ink);
        p.drawText(QPointF(0, textSize.height() - 4), text);
    }
    QPainter p(&result);
    p.drawImage(times(at, r).topLeft(),
                t.scaled(at.size() * r, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return result;
}

QImage FaceRenderer::GetKeyPicture(const KeyFaces::KeyboardState& s, int index, bool pressed,
                                   QSize size, QSize shiftSize) const {
    using Art = KeyFaces::KeyFace::Art;
    const KeyFaces::KeyFace face = KeyFaces::key(s, index, pressed);
    const QSize target =
        (face.art == Art::Shift && shiftSize.isValid() ? shiftSize : size).expandedTo(QSize(1, 1));
    const int r = ratioFor(double(target.width()) / face.design.width());

    if (face.art != Art::Composed) {
        const KeyFaces::Copy& c = face.copies.front();
        return piece(atlasFor(c.source, r), times(c.from, r), target);
    }
    QImage work = newPicture(face.design * r);
    {
        QPainter p(&work);
        for (const KeyFaces::Copy& c : face.copies)
            drawPiece(p, times(c.to, r), atlasFor(c.source, r), times(c.from, r));
        if (face.hasLabel)
            p.drawImage(face.label.at * r, UserLabel(face.label.width, face.label.text,
                                                     face.label.highlighted, false, r));
    }
    return work.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage FaceRenderer::GetKeyPicture(const Machine& m, int index, bool pressed, int width, int height,
                                   QSize shiftSize) const {
    return GetKeyPicture(KeyFaces::KeyboardState::of(m), index, pressed, QSize(width, height),
                         shiftSize);
}

FaceRenderer::Strip FaceRenderer::GetFPicture(const KeyFaces::KeyboardState& s, int index,
                                              bool highlighted, QSize size) const {
    const KeyFaces::StripFace face = KeyFaces::strip(s, index, highlighted);
    const QSize target = size.expandedTo(QSize(1, 1));
    Strip out;
    out.visible = face.visible;
    if (!face.visible) {
        out.picture = newPicture(target);
        out.picture.fill(FaceArt::Palette::kBody);
        return out;
    }
    const int r = ratioFor(double(target.width()) / face.design.width());
    const QRect shown(QPoint(0, 0), face.design);
    if (face.hasLabel) {
        const QImage label =
            UserLabel(face.label.width, face.label.text, face.label.highlighted, true, r);
        out.picture = piece(label, times(shown, r), target);
    } else {
        out.picture = piece(res_.atlas(Picture::FLabels, r), times(face.region, r), target);
    }
    return out;
}

FaceRenderer::Strip FaceRenderer::GetFPicture(const Machine& m, int index, bool highlighted,
                                              int width, int height) const {
    return GetFPicture(KeyFaces::KeyboardState::of(m), index, highlighted, QSize(width, height));
}

std::vector<QImage> FaceRenderer::glyphs(int scale) const {
    const FaceScale::Scaler S(scale);
    const int r = ratioForScale(S.scale());
    const QImage& chars = res_.atlas(Picture::Char, r);
    std::vector<QImage> out;
    out.reserve(DisplayLine::kGlyphs);
    for (int k = 0; k < DisplayLine::kGlyphs; ++k) {
        const QRect region = FaceAtlas::glyph(k);
        out.push_back(piece(chars, times(region, r),
                            QSize(S(region.width()), S(region.height())).expandedTo(QSize(1, 1))));
    }
    return out;
}

QImage FaceRenderer::annunciator(int index, bool grad, QSize size) const {
    const QRect region = FaceAtlas::annunciator(index, grad);
    const int r = ratioFor(double(size.width()) / region.width());
    return piece(res_.atlas(Picture::Graph, r), times(region, r), size.expandedTo(QSize(1, 1)));
}

QImage FaceRenderer::angleAnnunciator(bool grad, bool rad, QSize size) const {
    if (!grad && !rad) return QImage();
    QImage img = newPicture(size);
    QPainter p(&img);
    if (grad) p.drawImage(0, 0, annunciator(1, true, size));
    if (rad) p.drawImage(0, 0, annunciator(1, false, size));
    return img;
}

namespace {

void fillLcd(QImage& img, const QImage& graph) {
    QPainter p(&img);
    p.drawImage(img.rect(), graph, FaceAtlas::lcd());
}

}  // namespace

FaceRenderer::DisplayPicture FaceRenderer::DrawDisplay(const QString& text,
                                                       const std::vector<QImage>& pChr,
                                                       QSize display, int scale) const {
    const QImage& graph = res_.Graph();
    DisplayPicture out;
    const int b = display.height();
    DisplayLine::Metrics m =
        DisplayLine::metrics(pChr.at(32).width(), pChr.at(44).width(), FaceScale::clamp(scale));
    m.glyphWidth = [&pChr](int code) { return pChr.at(size_t(code)).width(); };
    const DisplayLine::Line line = DisplayLine::compose(text, m);
    if (line.glyphs.empty()) {
        out.line = newPicture(display);
        fillLcd(out.line, graph);
        out.shown = out.line;
        return out;
    }
    out.line = newPicture(QSize(line.right, b));
    fillLcd(out.line, graph);
    {
        QPainter p(&out.line);
        for (const DisplayLine::Placement& g : line.glyphs)
            p.drawImage(g.x, g.y, pChr.at(size_t(g.code)));
    }
    out.shown =
        displayWindow(out.line, DisplayLine::rightEndOffset(line.right, display.width()), display);
    return out;
}

QImage FaceRenderer::displayWindow(const QImage& line, int offset, QSize display) const {
    QImage img = newPicture(display);
    fillLcd(img, res_.Graph());
    QPainter p(&img);
    p.drawImage(-offset, 0, line);
    return img;
}

QImage FaceRenderer::DrawBackDrop(int scale, bool horizontal, bool panelOn) const {
    const Backdrop::Plan plan = Backdrop::plan(scale, horizontal, panelOn);
    const int r = ratioForScale(FaceScale::clamp(scale));
    const QImage& graph = res_.atlas(Picture::Graph, r);
    QImage img = newPicture(plan.size);
    img.fill(FaceArt::Palette::kSurround);
    QPainter p(&img);
    for (const Backdrop::TileDraw& d : plan.draws)
        if (!d.dest.isEmpty()) drawPiece(p, d.dest, graph, times(d.tile, r));
    return img;
}

QImage FaceRenderer::DrawBackDrop(Machine& m) const {
    return DrawBackDrop(FaceScale::settle(m), m.sim.bLayOut, FaceLayout::panelOn(m));
}

QImage FaceRenderer::renderFace(Machine& m, const QString& display, int pressedKey) const {
    const FaceLayout l = FaceLayout::of(m);
    QImage face = DrawBackDrop(m);
    QPainter p(&face);
    const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m);

    for (int i = 0; i < KeyTable::kCount; ++i) {
        const QRect& k = l.keys[size_t(i)];
        p.drawImage(k.topLeft(), GetKeyPicture(s, i, i == pressedKey, k.size(), k.size()));
    }
    if (KeyFaces::stripsVisible(s)) {
        for (int i = 0; i < KeyTable::kAssignable; ++i) {
            const QRect& r = l.strips[size_t(i)];
            const Strip strip = GetFPicture(s, i, s.shift, r.size());
            if (strip.visible) p.drawImage(r.topLeft(), strip.picture);
        }
    }
    if (m.sim.bOFF) return face;

    const DisplayPicture shown = DrawDisplay(display, glyphs(l.scale), l.display.size(), l.scale);
    p.drawImage(l.display.topLeft(), shown.shown);
    const bool lit[10] = {m.flag(Flags::User),
                          false,
                          m.flag(Flags::Shift),
                          m.flag(Flags::Program),
                          m.flag(Flags::Alpha),
                          m.flag(0),
                          m.flag(1),
                          m.flag(2),
                          m.flag(3),
                          m.flag(4)};
    for (int i = 0; i < 10; ++i) {
        const QRect& a = l.annunciators[size_t(i)];
        QImage sprite = i == 1 ? angleAnnunciator(m.flag(Flags::Grad), m.flag(Flags::Rad), a.size())
                               : (lit[i] ? annunciator(i, false, a.size()) : QImage());
        if (!sprite.isNull()) p.drawImage(a.topLeft(), sprite);
    }
    return face;
}
