/*
 * Turns the state of the keyboard and the machine into finished pictures, from single keys and
 * glyphs up to the whole face. The drawing methods mostly follow one path: choose a whole art
 * ratio from the size wanted, take regions of an atlas at that ratio, resample them to device
 * pixels, and mark the result with the device pixel ratio so that it can be placed in the face's
 * own coordinates. That ratio is shared state, so it has to be set before drawing; pictures made
 * earlier keep the old one.
 */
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

#include <algorithm>
#include <cmath>

namespace {

using Picture = FaceResources::Picture;

// Scales corner and size rather than the two corners, because QRect's right and bottom lie one
// pixel inside the edge: (10, 5) sized 20 × 8 becomes (20, 10) sized 40 × 16 for k = 2.
QRect times(const QRect& r, int k) {
    return QRect(r.topLeft() * k, r.size() * k);
}

// Rounds each side to whole pixels, so 15 at 1.5 gives 23. A side never falls below 1, as a QImage
// with an empty side is null and cannot be painted on.
QSize times(QSize size, qreal ratio) {
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio))
        .expandedTo(QSize(1, 1));
}

// A region of an atlas at a target size in pixels, smoothly resampled
// (averaged when shrinking, so small faces stay crisp).
QImage piece(const QImage& atlas, const QRect& region, QSize target) {
    QImage p = atlas.copy(region);
    // An empty target gives the region back unscaled, since scaling to it would yield a null
    // picture.
    if (p.size() == target || target.isEmpty()) return p;
    return p.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Draws a region of an atlas over dest, in the coordinates of a painter whose
// device has `ratio` pixels to each of them. Stretching (the backdrop's
// tiles) is drawn straight through the painter rather than through a
// full-size copy; shrinking averages first.
void drawPiece(QPainter& p, qreal ratio, const QRect& dest, const QImage& atlas,
               const QRect& region) {
    // The choice is made in device pixels: a dest of 100 × 50 at ratio 2 is compared as 200 × 100
    // with the region.
    const QSize target = times(dest.size(), ratio);
    if (target == region.size()) {
        p.drawImage(QRectF(dest), atlas, region);
    } else if (target.width() >= region.width() && target.height() >= region.height()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(dest), atlas, region);
        p.restore();
    } else {
        // One shrinking side is enough to come here: a 20 × 40 region going to 10 × 80 is
        // resampled first. The result carries the painter's ratio, so that it covers dest and not
        // `ratio` times as much.
        QImage shrunk = piece(atlas, region, target);
        shrunk.setDevicePixelRatio(ratio);
        p.drawImage(dest.topLeft(), shrunk);
    }
}

// The art's drawing ratio for a picture shown `magnification` times its
// design size on a screen of device pixel ratio `dpr`: the smallest whole
// ratio that gives at least as many pixels as are shown, so that the art is
// only ever shrunk (or copied as it is), never drawn larger than needed.
int ratioFor(double magnification, qreal dpr) {
    const double needed = magnification * dpr;
    // The small amount taken off keeps rounding noise from costing a whole ratio: 1.5 gives 2, but
    // 2.0000000001 still gives 2, not 3. The result is held between 1 and 4.
    return std::clamp(int(std::ceil(needed - 1e-9)), 1, 4);
}

// An intermediate picture, in the art's own pixels.
QImage newPicture(QSize size) {
    // QImage does not initialise these pixels, so a caller has to fill or cover the whole picture
    // before it is read.
    return QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
}

// A blank picture shown at `shown`, at the device pixel ratio dpr.
QImage canvasAt(QSize shown, qreal dpr) {
    QImage img(times(shown, dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    return img;
}

// A place of the face in the pixels of a picture that has `ratio` of them
// to each of the face's, every edge rounded to the nearest pixel line on
// its own: pieces that meet in the face's coordinates meet in pixels (at
// 1.5 a piece from 15 to 395 and one from 355 to 395 both end at 593, where
// drawn at the half pixels each would have been cut its own way), and the
// face's far edges are the picture's, whose size is rounded alike.
QRect inPixels(const QRect& place, qreal ratio) {
    // The size comes from the rounded edges, so equal places can differ by a pixel: at 1.5, a
    // width of 1 takes two pixels at x = 0 (0 to 2) and one at x = 1 (2 to 3). Rounding the width
    // by itself would open gaps or overlaps.
    const int left = qRound(place.x() * ratio);
    const int top = qRound(place.y() * ratio);
    const int right = qRound((place.x() + place.width()) * ratio);
    const int bottom = qRound((place.y() + place.height()) * ratio);
    return {left, top, right - left, bottom - top};
}

// The backdrop of the plan, from the Graph art at ratio r: each tile drawn
// over whole pixels of the picture.
QImage backdrop(const Backdrop::Plan& plan, int r, qreal dpr, const QImage& graph) {
    QImage img = newPicture(times(plan.size, dpr));
    img.fill(FaceArt::Palette::kSurround);
    {
        QPainter p(&img);
        for (const Backdrop::TileDraw& d : plan.draws) {
            const QRect dest = inPixels(d.dest, dpr);
            // dest is already in the picture's pixels, hence the ratio of 1, while the tile is
            // still in design pixels and has to be multiplied up to the atlas.
            if (!dest.isEmpty()) drawPiece(p, 1, dest, graph, times(d.tile, r));
        }
    }
    // Set only after the painter is done: set before, it would make the painter scale the pixel
    // coordinates a second time.
    img.setDevicePixelRatio(dpr);
    return img;
}

}  // namespace

FaceRenderer::FaceRenderer(FaceResources& resources) : res_(resources) {}

void FaceRenderer::setDevicePixelRatio(qreal ratio) {
    // A ratio below 1 counts as 1, so a picture never has fewer pixels than the size it is shown
    // at.
    dpr_ = std::max<qreal>(ratio, 1.0);
}

int FaceRenderer::artRatioFor(double magnification, qreal dpr) {
    // Limits the pixel ratio as setDevicePixelRatio does, so the answer agrees with artRatio on a
    // renderer set to the same value.
    return ratioFor(magnification, std::max<qreal>(dpr, 1.0));
}

int FaceRenderer::artRatio(double magnification) const {
    return ratioFor(magnification, dpr_);
}

QImage FaceRenderer::canvas(QSize shown) const {
    return canvasAt(shown, dpr_);
}

// The region is in the atlas's own pixels, so callers multiply it by the art ratio first; shown is
// in the face's coordinates and is multiplied by the device ratio here.
QImage FaceRenderer::shownPiece(const QImage& atlas, const QRect& region, QSize shown) const {
    QImage img = piece(atlas, region, times(shown.expandedTo(QSize(1, 1)), dpr_));
    img.setDevicePixelRatio(dpr_);
    return img;
}

QImage FaceRenderer::shownAt(QImage art, QSize shown) const {
    const QSize target = times(shown.expandedTo(QSize(1, 1)), dpr_);
    // Art that already has the right number of pixels skips the resampling and stays sharp.
    if (art.size() != target)
        art = art.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    art.setDevicePixelRatio(dpr_);
    return art;
}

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
    // Placed after the switch so that every path returns an atlas.
    return res_.atlas(Picture::FLabels, r);
}

QSize FaceRenderer::measureLabel(const QString& text) const {
    // Measured in design pixels, whatever the art ratio, so that a label's layout is the same at
    // every size. Both sides are rounded up, 30.2 to 31, to keep the last column of the text.
    const QFontMetricsF fm(FaceArt::font(family_, KeyFaces::Label::kTextSize));
    return QSize(int(std::ceil(fm.horizontalAdvance(text))), int(std::ceil(fm.height())));
}

// The result is in art pixels, width and height times r, with no device pixel ratio set; the
// callers resample it, or copy it into art of the same r.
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
    // Where the fit leaves no room for the text, the label is plain background.
    if (at.isEmpty()) return result;

    // The text on its own picture, baseline 4 above its foot, then copied in.
    QImage t = newPicture(textSize * r);
    t.fill(background);
    {
        QPainter p(&t);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The scaled painter lets the position and font size stay in design pixels while the
        // letters are drawn at the full art resolution.
        p.scale(r, r);
        p.setFont(FaceArt::font(family_, L::kTextSize));
        p.setPen(ink);
        p.drawText(QPointF(0, textSize.height() - 4), text);
    }
    QPainter p(&result);
    // Scaling to the fitted size is what squeezes a text that is larger than its room; one that
    // fits keeps its size.
    p.drawImage(times(at, r).topLeft(),
                t.scaled(at.size() * r, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return result;
}

QImage FaceRenderer::GetKeyPicture(const KeyFaces::KeyboardState& s, int index, bool pressed,
                                   QSize size, QSize shiftSize) const {
    using Art = KeyFaces::KeyFace::Art;
    const KeyFaces::KeyFace face = KeyFaces::key(s, index, pressed);
    // shiftSize counts only for the shift key's own art, and only when valid; a default QSize is
    // not, so that key then takes the common size.
    const QSize target =
        (face.art == Art::Shift && shiftSize.isValid() ? shiftSize : size).expandedTo(QSize(1, 1));
    // The width alone sets the ratio: a 40-wide design shown 60 wide at device ratio 1 needs 1.5,
    // so it is drawn at r = 2, 80 wide, and shrunk to 60.
    const int r = artRatio(double(target.width()) / face.design.width());

    if (face.art != Art::Composed) {
        // Art that is not composed is a single region stretched over the whole key, so its
        // destination is not used. There has to be at least one copy.
        const KeyFaces::Copy& c = face.copies.front();
        return shownPiece(atlasFor(c.source, r), times(c.from, r), target);
    }
    QImage work = newPicture(face.design * r);
    {
        QPainter p(&work);
        // Later copies cover earlier ones and the label goes on last, so their order matters.
        // Everything here is in art pixels, hence the ratio of 1.
        for (const KeyFaces::Copy& c : face.copies)
            drawPiece(p, 1, times(c.to, r), atlasFor(c.source, r), times(c.from, r));
        if (face.hasLabel)
            p.drawImage(face.label.at * r, UserLabel(face.label.width, face.label.text,
                                                     face.label.highlighted, false, r));
    }
    // The block above ends the painter before the picture it draws on is moved away.
    return shownAt(std::move(work), target);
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
    // A hidden strip still gets a picture of the right size, in the body's colour, so a caller can
    // show it without looking at visible.
    if (!face.visible) {
        out.picture = canvas(target);
        out.picture.fill(FaceArt::Palette::kBody);
        return out;
    }
    const int r = artRatio(double(target.width()) / face.design.width());
    // The label is cut to the design's size from its top-left corner, so a label wider than the
    // design would lose its right end.
    const QRect shown(QPoint(0, 0), face.design);
    if (face.hasLabel) {
        const QImage label =
            UserLabel(face.label.width, face.label.text, face.label.highlighted, true, r);
        out.picture = shownPiece(label, times(shown, r), target);
    } else {
        out.picture = shownPiece(res_.atlas(Picture::FLabels, r), times(face.region, r), target);
    }
    return out;
}

FaceRenderer::Strip FaceRenderer::GetFPicture(const Machine& m, int index, bool highlighted,
                                              int width, int height) const {
    return GetFPicture(KeyFaces::KeyboardState::of(m), index, highlighted, QSize(width, height));
}

std::vector<QImage> FaceRenderer::glyphs(int scale) const {
    const FaceScale::Scaler S(scale);
    // One ratio serves all the glyphs, as they share a magnification: a scale of 150 on a screen
    // of device ratio 2 needs 3. The pictures are stored by character code, which DrawDisplay uses
    // as the index.
    const int r = artRatio(S.scale() / 100.0);
    const QImage& chars = res_.atlas(Picture::Char, r);
    std::vector<QImage> out;
    out.reserve(DisplayLine::kGlyphs);
    for (int k = 0; k < DisplayLine::kGlyphs; ++k) {
        const QRect region = FaceAtlas::glyph(k);
        out.push_back(
            shownPiece(chars, times(region, r), QSize(S(region.width()), S(region.height()))));
    }
    return out;
}

QImage FaceRenderer::annunciator(int index, bool grad, QSize size) const {
    const QRect region = FaceAtlas::annunciator(index, grad);
    const int r = artRatio(double(size.width()) / region.width());
    return shownPiece(res_.atlas(Picture::Graph, r), times(region, r), size);
}

QImage FaceRenderer::angleAnnunciator(bool grad, bool rad, QSize size) const {
    // With neither mode set the picture is null, which renderFace takes as nothing to draw.
    if (!grad && !rad) return QImage();
    QImage img = canvas(size);
    QPainter p(&img);
    const int angle = int(FaceDesign::Annunciator::Angle);
    if (grad) p.drawImage(0, 0, annunciator(angle, true, size));
    if (rad) p.drawImage(0, 0, annunciator(angle, false, size));
    return img;
}

namespace {

// The width a picture is shown at.
int shownWidth(const QImage& picture) {
    // Undoes the rounding of the device size: 15 shown at 1.5 has 23 pixels, and 23 / 1.5 = 15.33
    // rounds back to 15.
    return qRound(picture.width() / picture.devicePixelRatio());
}

void fillLcd(QImage& img, const QImage& lcd) {
    QPainter p(&img);
    // The painter works in shown coordinates, so the target is the device-independent size; the
    // pixel size would overshoot at ratios above 1.
    p.drawImage(QRectF(QPointF(0, 0), img.deviceIndependentSize()), lcd);
}

}  // namespace

FaceRenderer::DisplayPicture FaceRenderer::DrawDisplay(const QString& text,
                                                       const std::vector<QImage>& pChr,
                                                       QSize display, int scale) const {
    const QImage& lcd = lcdArt();
    DisplayPicture out;
    const int b = display.height();
    // pChr has to hold a picture for these two codes even when the text is empty, since at()
    // throws on a missing one.
    DisplayLine::Metrics m = DisplayLine::metrics(shownWidth(pChr.at(32)), shownWidth(pChr.at(44)),
                                                  FaceScale::clamp(scale));
    // Holds pChr by reference, so these metrics must not outlive the call.
    m.glyphWidth = [&pChr](int code) { return shownWidth(pChr.at(size_t(code))); };
    const DisplayLine::Line line = DisplayLine::compose(text, m);
    if (line.glyphs.empty()) {
        out.line = canvas(display);
        fillLcd(out.line, lcd);
        out.shown = out.line;
        return out;
    }
    // The line is as wide as the composed text and may be wider than the display; it is returned
    // beside the visible part, so other parts can be cut from it with displayWindow.
    out.line = canvas(QSize(line.right, b));
    fillLcd(out.line, lcd);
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
    QImage img = canvas(display);
    // The background goes on first, so the area a short line does not reach shows plain LCD.
    fillLcd(img, lcdArt());
    QPainter p(&img);
    // A positive offset moves the line left: with a line of 300, a display of 200 and an offset of
    // 100, columns 100 to 299 show.
    p.drawImage(-offset, 0, line);
    return img;
}

const QImage& FaceRenderer::lcdArt() const {
    // Cut once, at the first use, and kept. This const method writes a member, so the display must
    // not be drawn from two threads at once on one renderer.
    if (lcd_.isNull()) lcd_ = res_.Graph().copy(FaceAtlas::lcd());
    return lcd_;
}

QImage FaceRenderer::DrawBackDrop(int scale, bool horizontal, bool panelOn) const {
    const int r = artRatio(FaceScale::clamp(scale) / 100.0);
    return backdrop(Backdrop::plan(scale, horizontal, panelOn), r, dpr_,
                    res_.atlas(Picture::Graph, r));
}

QImage FaceRenderer::DrawBackDrop(Machine& m) const {
    return DrawBackDrop(FaceScale::settle(m), m.sim.bLayOut, FaceLayout::panelOn(m));
}

std::future<QImage> FaceRenderer::DrawBackDropLater(Machine& m) const {
    const int scale = FaceScale::settle(m);
    const int r = artRatio(FaceScale::clamp(scale) / 100.0);
    // The machine and the renderer are read here, on the caller's thread; the task holds copies
    // and refers to neither, so later changes to them do not reach it. The caller should keep the
    // future, since destroying it waits for the task to end.
    return std::async(std::launch::async,
                      [plan = Backdrop::plan(scale, m.sim.bLayOut, FaceLayout::panelOn(m)), r,
                       dpr = dpr_, graph = res_.atlasLater(Picture::Graph, r)] {
                          // Waiting for the atlas happens in the task, so the caller is not held
                          // up by it.
                          return backdrop(plan, r, dpr, graph.get());
                      });
}

QImage FaceRenderer::renderFace(Machine& m, const QString& display, int pressedKey) const {
    const FaceLayout l = FaceLayout::of(m);
    QImage face = DrawBackDrop(m);
    QPainter p(&face);
    const KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m);

    for (int i = 0; i < KeyTable::kCount; ++i) {
        const QRect& k = l.keys[size_t(i)];
        // The layout already gives the shift key its own size, so k serves for both sizes. A
        // pressedKey outside the table, such as -1, shows every key released.
        p.drawImage(k.topLeft(), GetKeyPicture(s, i, i == pressedKey, k.size(), k.size()));
    }
    if (KeyFaces::stripsVisible(s)) {
        for (int i = 0; i < KeyTable::kAssignable; ++i) {
            const QRect& r = l.strips[size_t(i)];
            const Strip strip = GetFPicture(s, i, s.shift, r.size());
            // The filler picture of a hidden strip is left out, so the backdrop stays visible
            // there.
            if (strip.visible) p.drawImage(r.topLeft(), strip.picture);
        }
    }
    // When off, the face keeps its keys and strips but gets no display line and no annunciators.
    if (m.sim.bOFF) return face;

    const DisplayPicture shown = DrawDisplay(display, glyphs(l.scale), l.display.size(), l.scale);
    p.drawImage(l.display.topLeft(), shown.shown);
    // In the order of the layout's annunciators. The entry at the Angle index is not read, since
    // that picture depends on two flags.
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
        QImage sprite = i == int(FaceDesign::Annunciator::Angle)
                            ? angleAnnunciator(m.flag(Flags::Grad), m.flag(Flags::Rad), a.size())
                            : (lit[i] ? annunciator(i, false, a.size()) : QImage());
        // A null sprite stands for an unlit annunciator, and what was drawn beneath stays.
        if (!sprite.isNull()) p.drawImage(a.topLeft(), sprite);
    }
    return face;
}
