#include "face/FaceRenderer.h"
#include "core/Flags.h"
#include "face/FaceArt.h"
#include "face/FaceResources.h"
#include "face/model/FaceAtlas.h"
#include "face/model/FaceLayout.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <vector>

namespace {

struct RendererTest : ::testing::Test {
    FaceResources resources;
    FaceRenderer r{resources};
    TestMachine t;

    QRgb lcd() { return resources.Graph().pixel(FaceAtlas::lcd().center()); }
};

// Whether any pixel of a column differs from the background.
bool columnInked(const QImage& img, int x, QRgb background) {
    for (int y = 0; y < img.height(); ++y)
        if (img.pixel(x, y) != background) return true;
    return false;
}

// The columns of `picture`, drawn at 1.5 pixels to each of the face's,
// where it shows what `whole` (the same face at 3) does not show there. At 3
// every edge of the face falls on a pixel line: pixel (x, y) at 1.5 covers
// pixels 2x..2x+1 and 2y..2y+1 at 3, and lies, channel by channel, within
// what those and their neighbours show, give or take the art's own
// resampling. A piece that stops a pixel short, or reaches a pixel too far,
// shows there the colour of what lies beyond it.
std::vector<int> seamColumns(const QImage& picture, const QImage& whole) {
    constexpr int kGiven = 16;
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = whole.convertToFormat(QImage::Format_RGB32);
    const int w = a.width();
    auto channel = [](QRgb c, int i) { return int(c >> (16 - 8 * i)) & 0xff; };
    // Channel by channel, the least and the most of the pixels at 3 around
    // each column at 1.5, row by row of b.
    std::vector<int> low(size_t(b.height()) * size_t(w) * 3, 255), high(low.size(), 0);
    for (int v = 0; v < b.height(); ++v) {
        const auto* line = reinterpret_cast<const QRgb*>(b.constScanLine(v));
        for (int x = 0; x < w; ++x) {
            const size_t at = (size_t(v) * size_t(w) + size_t(x)) * 3;
            for (int u = std::max(2 * x - 1, 0); u <= std::min(2 * x + 2, b.width() - 1); ++u)
                for (int i = 0; i < 3; ++i) {
                    low[at + size_t(i)] = std::min(low[at + size_t(i)], channel(line[u], i));
                    high[at + size_t(i)] = std::max(high[at + size_t(i)], channel(line[u], i));
                }
        }
    }
    std::vector<int> columns;
    for (int x = 0; x < w; ++x) {
        bool seam = false;
        for (int y = 0; y < a.height() && !seam; ++y) {
            const QRgb shown = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            for (int i = 0; i < 3; ++i) {
                int lo = 255, hi = 0;
                for (int v = std::max(2 * y - 1, 0); v <= std::min(2 * y + 2, b.height() - 1);
                     ++v) {
                    const size_t at = (size_t(v) * size_t(w) + size_t(x)) * 3 + size_t(i);
                    lo = std::min(lo, low[at]);
                    hi = std::max(hi, high[at]);
                }
                const int c = channel(shown, i);
                if (c < lo - kGiven || c > hi + kGiven) seam = true;
            }
        }
        if (seam) columns.push_back(x);
    }
    return columns;
}

}  // namespace

TEST_F(RendererTest, TextLabelsAreCentredOrSqueezed) {
    const QRgb bg = qRgb(50, 50, 50);
    const QImage shortLabel = r.UserLabel(50, QStringLiteral("I"), false, false);
    EXPECT_EQ(shortLabel.size(), QSize(50, 17));
    EXPECT_FALSE(columnInked(shortLabel, 2, bg));
    EXPECT_FALSE(columnInked(shortLabel, 47, bg));
    EXPECT_TRUE(columnInked(shortLabel, 25, bg) || columnInked(shortLabel, 24, bg));

    const QImage longLabel = r.UserLabel(60, QStringLiteral("WWWWWWWWWW"), true, true);
    EXPECT_EQ(longLabel.size(), QSize(60, 22));
    EXPECT_TRUE(columnInked(longLabel, 1, bg));
    EXPECT_TRUE(columnInked(longLabel, 58, bg));

    // Nothing to draw still gives a whole label, never an empty picture.
    const QImage empty = r.UserLabel(50, QString(), false, true);
    EXPECT_EQ(empty.size(), QSize(50, 22));
    EXPECT_EQ(empty.pixel(25, 11), bg);
    EXPECT_EQ(r.UserLabel(0, QStringLiteral("X"), false, false).size(), QSize(1, 17));
    EXPECT_EQ(r.UserLabel(40, QStringLiteral("AB"), false, false, 3).size(), QSize(120, 51));
}

TEST_F(RendererTest, KeyPicturesComeAtTheRequestedSize) {
    const QImage up = r.GetKeyPicture(*t, 0, false, 50, 40);
    const QImage down = r.GetKeyPicture(*t, 0, true, 50, 40);
    EXPECT_EQ(up.size(), QSize(50, 40));
    EXPECT_NE(up, down);
    EXPECT_EQ(r.GetKeyPicture(*t, 33, false, 90, 30).size(), QSize(90, 30));
    EXPECT_EQ(r.GetKeyPicture(*t, 35, true, 56, 18).size(), QSize(56, 18));
    // The SHIFT art keeps the SHIFT key's size.
    EXPECT_EQ(r.GetKeyPicture(*t, 38, false, 60, 45, QSize(37, 30)).size(), QSize(37, 30));

    const QImage sst = r.GetKeyPicture(*t, 13, false, 50, 40);
    t->setFlag(Flags::Alpha, true);
    EXPECT_NE(r.GetKeyPicture(*t, 0, false, 50, 40), up);
    EXPECT_EQ(r.GetKeyPicture(*t, 13, false, 50, 40), sst);  // SST keeps its face
    t->setFlag(Flags::Alpha, false);
    t->sim.KeyState = 7;
    EXPECT_NE(r.GetKeyPicture(*t, 0, false, 50, 40), up);
    // Big faces are drawn from larger art, not blown up.
    EXPECT_EQ(r.GetKeyPicture(*t, 0, false, 150, 120).size(), QSize(150, 120));
}

TEST_F(RendererTest, StripPictures) {
    const FaceRenderer::Strip normal = r.GetFPicture(*t, 5, false, 50, 20);
    EXPECT_TRUE(normal.visible);
    EXPECT_EQ(normal.picture.size(), QSize(50, 20));
    EXPECT_NE(r.GetFPicture(*t, 5, true, 50, 20).picture, normal.picture);
    t->sim.KeyState = 7;
    EXPECT_FALSE(r.GetFPicture(*t, 16, false, 50, 20).visible);
    EXPECT_EQ(r.GetFPicture(*t, 33, false, 120, 20).picture.size(), QSize(120, 20));
}

TEST_F(RendererTest, GlyphsFollowTheScale) {
    const std::vector<QImage> g = r.glyphs(100);
    ASSERT_EQ(g.size(), 128u);
    EXPECT_EQ(g[65].size(), QSize(22, 35));
    EXPECT_EQ(g[44].size(), QSize(8, 35));
    EXPECT_NE(g[65], g[32]);
    // At 100 % the glyphs are the art itself.
    EXPECT_EQ(g[65], resources.Char().copy(FaceAtlas::glyph(65)));
    const std::vector<QImage> half = r.glyphs(50);
    EXPECT_EQ(half[65].size(), QSize(11, 17));
    EXPECT_EQ(half[46].size(), QSize(4, 17));
}

TEST_F(RendererTest, DisplayLines) {
    const std::vector<QImage> g = r.glyphs(100);
    const QSize display(360, 40);

    const auto number = r.DrawDisplay(QStringLiteral("1,234.5"), g, display, 100);
    EXPECT_EQ(number.line.size(), QSize(150, 40));
    EXPECT_EQ(number.shown.size(), display);
    EXPECT_EQ(number.shown.copy(0, 0, 150, 40), number.line);
    EXPECT_EQ(number.shown.pixel(300, 20), lcd());
    // The comma is drawn 5 lower than the digits, in the gap after the 1.
    EXPECT_EQ(number.line.copy(30, 5, 8, 35), g[44]);

    const auto empty = r.DrawDisplay(QString(), g, display, 100);
    EXPECT_EQ(empty.line.size(), display);
    EXPECT_EQ(empty.line.pixel(180, 20), lcd());

    // Wider than the display: the right end is shown.
    const auto wide = r.DrawDisplay(QString(13, QLatin1Char('8')), g, display, 100);
    EXPECT_EQ(wide.line.width(), 390);
    EXPECT_EQ(wide.shown.copy(0, 0, 360, 40), wide.line.copy(30, 0, 360, 40));
    EXPECT_EQ(r.displayWindow(wide.line, 0, display), wide.line.copy(0, 0, 360, 40));
}

TEST_F(RendererTest, Annunciators) {
    const QSize size(45, 12);
    EXPECT_TRUE(r.angleAnnunciator(false, false, size).isNull());
    const QImage grad = r.angleAnnunciator(true, false, size);
    const QImage rad = r.angleAnnunciator(false, true, size);
    EXPECT_EQ(grad, r.annunciator(1, true, size));
    EXPECT_EQ(rad, r.annunciator(1, false, size));
    EXPECT_NE(grad, rad);
    EXPECT_EQ(r.angleAnnunciator(true, true, size), rad);
    EXPECT_EQ(r.annunciator(7, false, QSize(9, 9)).size(), QSize(9, 9));
}

TEST_F(RendererTest, BackdropAndWholeFace) {
    using FaceArt::Palette::kBody;
    using FaceArt::Palette::kTopSection;
    const QImage v = r.DrawBackDrop(100, false, false);
    EXPECT_EQ(v.size(), QSize(410, 750));
    EXPECT_EQ(v.pixel(200, 55), lcd());               // inside the bezel
    EXPECT_EQ(v.pixel(200, 110), kTopSection.rgb());  // the top section
    EXPECT_EQ(v.pixel(200, 420), kBody.rgb());        // the body
    EXPECT_NE(v.pixel(1, 400), kBody.rgb());          // its frame
    EXPECT_EQ(r.DrawBackDrop(100, false, true).size(), QSize(680, 750));
    EXPECT_EQ(r.DrawBackDrop(75, true, false).size(), QSize(615, 311));

    t->sim.Scale = 40;
    EXPECT_EQ(r.DrawBackDrop(*t).size(), QSize(205, 375));
    EXPECT_EQ(t->sim.Scale, 50);

    t->sim.Scale = 100;
    const QImage face = r.renderFace(*t, QStringLiteral("8"));
    EXPECT_EQ(face.size(), QSize(410, 750));
    EXPECT_NE(face.pixel(25 + 8 + 11, 33 + 19), lcd());  // the 8 on the display
    t->sim.bOFF = true;
    EXPECT_EQ(r.renderFace(*t, QStringLiteral("8")).pixel(25 + 8 + 11, 33 + 19), lcd());
}

// Every picture comes at the device pixel ratio it is set for: as many pixels
// as it is shown at times that ratio, the ratio set on it, cut from art drawn
// no larger than that needs.
TEST_F(RendererTest, PicturesComeAtTheDevicePixelRatio) {
    t->sim.Scale = 75;
    const FaceLayout l = FaceLayout::of(*t);
    const QSize key = l.keys[0].size();
    const QSize strip = l.strips[0].size();
    const QSize annunciator = l.annunciators[2].size();
    for (const qreal dpr : {1.0, 2.0}) {
        FaceResources fresh;
        FaceRenderer shown(fresh);
        shown.setDevicePixelRatio(dpr);
        const std::vector<QImage> glyphs = shown.glyphs(75);
        const QImage display =
            shown.DrawDisplay(QStringLiteral("12.5"), glyphs, l.display.size(), 75).shown;
        const struct {
            const char* what;
            QImage picture;
            QSize size;
        } cases[] = {
            {"key", shown.GetKeyPicture(*t, 0, false, key.width(), key.height()), key},
            {"pressed key", shown.GetKeyPicture(*t, 0, true, key.width(), key.height()), key},
            {"strip", shown.GetFPicture(*t, 0, false, strip.width(), strip.height()).picture,
             strip},
            {"annunciator", shown.annunciator(2, false, annunciator), annunciator},
            {"glyph", glyphs[65], QSize(16, 26)},
            {"display", display, l.display.size()},
            {"backdrop", shown.DrawBackDrop(*t), l.face},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.picture.devicePixelRatio(), dpr) << c.what << " at " << dpr;
            EXPECT_EQ(c.picture.size(), c.size * dpr) << c.what << " at " << dpr;
        }
        // The 75 % face takes the art at 1 on an ordinary screen, at 2 on a
        // double-density one: never larger than shown.
        EXPECT_EQ(fresh.largestRatio(), int(dpr)) << dpr;
    }
    // A line is laid out in shown pixels whatever the ratio.
    FaceRenderer dense(resources);
    dense.setDevicePixelRatio(2);
    const QString text = QStringLiteral("-1.25E-12");
    EXPECT_EQ(dense.DrawDisplay(text, dense.glyphs(75), l.display.size(), 75)
                  .line.deviceIndependentSize(),
              r.DrawDisplay(text, r.glyphs(75), l.display.size(), 75).line.deviceIndependentSize());
}

TEST_F(RendererTest, LabelsFallBackToTheBundledFamily) {
    const QFont f = FaceArt::font(QStringLiteral("No Such Family 7f3a"), 14);
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(f.pixelSize(), 14);
    r.setFontFamily(QStringLiteral("No Such Family 7f3a"));
    const QSize missing = r.measureLabel(QStringLiteral("LBL"));
    r.setFontFamily(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(r.measureLabel(QStringLiteral("LBL")), missing);
    EXPECT_EQ(missing.height(), 17);  // a key label's text fits its 17 rows
}

// At a pixel ratio of 1.5 the face's pieces meet where they meet at 3: no
// column of the LCD's green or of the bezel's corners right of the bezel, no
// edge of the body a pixel off, no line across where two pieces meet.
TEST_F(RendererTest, TheBackdropHasNoSeamAtAPixelRatioOfOneAndAHalf) {
    // The bezel's right edge at 75 %, the body's at 84 %, a line across at 104 %.
    for (const int scale : {75, 84, 104}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        FaceRenderer halves(resources), whole(resources);
        halves.setDevicePixelRatio(1.5);
        whole.setDevicePixelRatio(3);
        EXPECT_EQ(seamColumns(halves.DrawBackDrop(scale, false, false),
                              whole.DrawBackDrop(scale, false, false)),
                  std::vector<int>{});
    }
}

// The backdrop drawn beside the layout, from art still being drawn, is the
// backdrop drawn in turn, on screens of either density.
TEST_F(RendererTest, ABackdropDrawnLaterIsTheBackdropDrawnInTurn) {
    t->sim.Scale = 100;
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        FaceResources later;
        FaceRenderer drawing{later};
        drawing.setDevicePixelRatio(dpr);
        later.drawAhead(FaceRenderer::artRatioFor(1.0, dpr));
        std::future<QImage> picture = drawing.DrawBackDropLater(*t);
        r.setDevicePixelRatio(dpr);
        const QImage inTurn = r.DrawBackDrop(*t);
        const QImage drawn = picture.get();
        EXPECT_EQ(drawn.devicePixelRatio(), dpr);
        EXPECT_TRUE(drawn == inTurn);
    }
}
