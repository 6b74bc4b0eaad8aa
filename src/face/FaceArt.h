#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

// The face's artwork, drawn by our own code: the five atlas pictures of
// face/model/FaceAtlas.h and the About picture. Every atlas can be drawn at a
// pixel ratio r (r × its size, the same regions times r), so that pictures
// scaled to a large face stay crisp; the resources proper are the r = 1 ones.
namespace FaceArt {

QImage Char(int r = 1);
QImage FLabels(int r = 1);
QImage Graph(int r = 1);
QImage KBottom(int r = 1);
QImage KTop(int r = 1);
QImage Splash();

// A line of text the About picture shows, centred in its place (in the
// picture's pixels): the window showing the picture gives screen readers its
// texts there.
struct SplashLine {
    const char* text;
    QRect place;
    double pixelSize;
    bool bold;
    QColor colour;
};
const std::array<SplashLine, 4>& splashLines();
// The font the picture draws a line's text in.
QFont splashFont(const SplashLine& line);

// The family the art and the labels fall back to when the chosen one is not
// installed: installed with the application's set-up.
inline const char* const kFallbackFamily = "DejaVu Sans";
// A font of the family (falling back to kFallbackFamily) at a size in pixels.
QFont font(const QString& family, double pixelSize, bool bold = false);

// Draws character code 0..127 as a segmented LCD character into a cell whose
// top-left corner is at origin, `unit` pixels per design pixel (cell 22 × 35,
// 8 × 35 for punctuation), in the given ink.
void drawGlyph(QPainter& p, int code, QPointF origin, double unit, const QColor& ink);

// Draws a legend centred in box, squeezed across when it is too wide. A "^"
// raises the rest of the word ("y^x", "SIN^-1") as a smaller superscript.
void drawLegend(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const QColor& colour);

namespace Palette {
inline const QColor kBody{47, 47, 49};
inline const QColor kSurround{22, 22, 24};
inline const QColor kTopSection{62, 60, 58};
inline const QColor kKeyFace{50, 50, 50};  // the text labels' background
inline const QColor kLcd{176, 186, 164};
inline const QColor kLcdInk{32, 36, 34};
inline const QColor kLegend{226, 226, 226};
inline const QColor kLegendPressed{255, 255, 255};
inline const QColor kLetter{104, 172, 232};
inline const QColor kLetterPressed{150, 204, 255};
inline const QColor kGold{181, 133, 0};
inline const QColor kGoldLit{255, 255, 0};
}  // namespace Palette

}  // namespace FaceArt
