#pragma once

#include "face/model/KeyFaces.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <future>
#include <vector>

class FaceResources;
class Machine;

// Turns the face model's descriptions into pictures: key and strip faces, the
// text labels, the display glyphs and line, the annunciators, the backdrop
// and, for tools and tests, the whole face in one picture. Pictures are made
// at their final pixel size so that painting them is a plain copy: sizes are
// given as shown, and the pictures come at the device pixel ratio of the
// screen they are for (that many pixels to each shown one, the ratio set on
// them), so that they are sharp on a high-density screen and no larger than
// shown on another. The art they are cut from is drawn at the smallest whole
// ratio that covers the scale times that ratio.
class FaceRenderer {
  public:
    explicit FaceRenderer(FaceResources& resources);

    // The device pixel ratio of the screen the pictures are for (1 and up).
    void setDevicePixelRatio(qreal ratio);
    qreal devicePixelRatio() const { return dpr_; }
    // The ratio the art is drawn at for a picture shown `magnification`
    // times its design size on a screen of that device pixel ratio.
    static int artRatioFor(double magnification, qreal dpr);

    // The font family of the text labels; DejaVu Sans stands in when it is
    // not installed.
    void setFontFamily(const QString& family) { family_ = family; }
    const QString& fontFamily() const { return family_; }

    // A text label width × 17 (a key label) or width × 22 (a strip label), at
    // art ratio r (r times as many pixels, no device pixel ratio set on it):
    // the text centred when it fits, squeezed when it does not.
    QImage UserLabel(int width, const QString& text, bool highlighted, bool strip, int r = 1) const;
    // The size of a text in the labels' font (one line).
    QSize measureLabel(const QString& text) const;

    // The picture of key 0..38 at the given size; the SHIFT art (key 38 outside
    // the prompts 1..6) comes at shiftSize when one is given.
    QImage GetKeyPicture(const KeyFaces::KeyboardState& s, int index, bool pressed, QSize size,
                         QSize shiftSize = QSize()) const;
    QImage GetKeyPicture(const Machine& m, int index, bool pressed, int width, int height,
                         QSize shiftSize = QSize()) const;

    // The label strip above key 0..33; `visible` false means the strip is to
    // be hidden (its picture is then blank).
    struct Strip {
        QImage picture;
        bool visible = true;
    };
    Strip GetFPicture(const KeyFaces::KeyboardState& s, int index, bool highlighted,
                      QSize size) const;
    Strip GetFPicture(const Machine& m, int index, bool highlighted, int width, int height) const;

    // The 128 display glyphs at a scale.
    std::vector<QImage> glyphs(int scale) const;
    // An annunciator's sprite (0..9) over the whole of size; for annunciator 1
    // the GRAD sprite when grad is set, else RAD.
    QImage annunciator(int index, bool grad, QSize size) const;
    // The angle annunciator at a refresh: GRAD under flag 42, RAD over it under
    // flag 43, a null picture in degrees.
    QImage angleAnnunciator(bool grad, bool rad, QSize size) const;

    // One display line: `line` is the rendered text (as wide as its last
    // glyph's right end, as wide as the display when empty); `shown` is what
    // the display shows, the line's right end when it is wider than the display.
    struct DisplayPicture {
        QImage line;
        QImage shown;
    };
    DisplayPicture DrawDisplay(const QString& text, const std::vector<QImage>& pChr, QSize display,
                               int scale) const;
    // The LCD's art that display lines are drawn on, a piece of the Graph
    // atlas; one handed in (a start copies it from its cache) spares drawing
    // the atlas for it.
    const QImage& lcdArt() const;
    void setLcdArt(QImage art) { lcd_ = std::move(art); }
    // The display-wide window of a line beginning `offset` pixels from its left end.
    QImage displayWindow(const QImage& line, int offset, QSize display) const;

    // The picture behind the face.
    QImage DrawBackDrop(int scale, bool horizontal, bool panelOn) const;
    QImage DrawBackDrop(Machine& m) const;
    // The same picture, drawn on a thread of its own from the art as it
    // comes (FaceResources::atlasLater).
    std::future<QImage> DrawBackDropLater(Machine& m) const;

    // The whole face as the machine's state shows it, `display` in its display
    // and key `pressedKey` held (-1 for none); the printer panel stays empty.
    QImage renderFace(Machine& m, const QString& display, int pressedKey = -1) const;

  private:
    const QImage& atlasFor(KeyFaces::Source source, int r) const;
    // The art's ratio for a picture shown at `magnification` times its design.
    int artRatio(double magnification) const;
    // A blank picture shown at `shown`, at the device pixel ratio.
    QImage canvas(QSize shown) const;
    // A region of an atlas, or a whole picture of art, shown at `shown`.
    QImage shownPiece(const QImage& atlas, const QRect& region, QSize shown) const;
    QImage shownAt(QImage art, QSize shown) const;

    FaceResources& res_;
    mutable QImage lcd_;
    QString family_ = QStringLiteral("Verdana");
    qreal dpr_ = 1;
};
