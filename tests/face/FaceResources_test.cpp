#include "face/FaceResources.h"
#include "core/KeyTable.h"
#include "face/model/FaceAtlas.h"
#include "face/model/SoundBank.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <vector>

namespace {

using Accessor = std::function<const void*(FaceResources&)>;

struct Named {
    const char* name;
    Accessor get;
};

std::vector<Named> accessors() {
    std::vector<Named> all = {
        {"Char", [](FaceResources& r) -> const void* { return &r.Char(); }},
        {"FLabels", [](FaceResources& r) -> const void* { return &r.FLabels(); }},
        {"Graph", [](FaceResources& r) -> const void* { return &r.Graph(); }},
        {"KBottom", [](FaceResources& r) -> const void* { return &r.KBottom(); }},
        {"KTop", [](FaceResources& r) -> const void* { return &r.KTop(); }},
        {"Splash", [](FaceResources& r) -> const void* { return &r.Splash(); }},
        {"Sound1", [](FaceResources& r) -> const void* { return &r.Sound1(); }},
        {"Sound3", [](FaceResources& r) -> const void* { return &r.Sound3(); }},
        {"TypeReturn", [](FaceResources& r) -> const void* { return &r.TypeReturn(); }},
        {"Tone0", [](FaceResources& r) -> const void* { return &r.Tone0(); }},
        {"Tone1", [](FaceResources& r) -> const void* { return &r.Tone1(); }},
        {"Tone2", [](FaceResources& r) -> const void* { return &r.Tone2(); }},
        {"Tone3", [](FaceResources& r) -> const void* { return &r.Tone3(); }},
        {"Tone4", [](FaceResources& r) -> const void* { return &r.Tone4(); }},
        {"Tone5", [](FaceResources& r) -> const void* { return &r.Tone5(); }},
        {"Tone6", [](FaceResources& r) -> const void* { return &r.Tone6(); }},
        {"Tone7", [](FaceResources& r) -> const void* { return &r.Tone7(); }},
        {"Tone8", [](FaceResources& r) -> const void* { return &r.Tone8(); }},
        {"Tone9", [](FaceResources& r) -> const void* { return &r.Tone9(); }},
        {"Sbeep", [](FaceResources& r) -> const void* { return &r.Sbeep(); }},
        {"HandCursor", [](FaceResources& r) -> const void* { return &r.HandCursor(); }},
    };
    return all;
}

// A region holds art when it is not one flat colour.
bool hasArt(const QImage& img, const QRect& region) {
    const QRgb first = img.pixel(region.topLeft());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (img.pixel(x, y) != first) return true;
    return false;
}

void expectArt(const QImage& img, const QRect& region, const char* what, int index) {
    EXPECT_TRUE(img.rect().contains(region)) << what << " " << index;
    EXPECT_TRUE(hasArt(img, region)) << what << " " << index;
}

// The shape of the one sign a region holds: its ink (pixels far from the
// region's corner colour) row by row, as runs of inked columns.
struct Sign {
    QList<QList<std::pair<int, int>>> rows;  // from the top ink row down
    int left = 0, right = 0;                 // of all the ink

    Sign(const QImage& img, const QRect& region) {
        const int bg = qGray(img.pixel(region.topLeft()));
        left = region.right();
        right = region.left();
        for (int y = region.top(); y <= region.bottom(); ++y) {
            QList<std::pair<int, int>> runs;
            for (int x = region.left(); x <= region.right(); ++x) {
                if (std::abs(qGray(img.pixel(x, y)) - bg) < 60) continue;
                if (!runs.isEmpty() && runs.last().second == x - 1)
                    runs.last().second = x;
                else
                    runs.append({x, x});
                left = std::min(left, x);
                right = std::max(right, x);
            }
            if (!runs.isEmpty() || !rows.isEmpty()) rows.append(runs);
        }
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
    }
    // ∆: a point at the top, in the middle half (the display's slant moves it
    // right); two sides apart in the middle; a base across the whole width.
    bool isIncrement() const {
        if (rows.size() < 8) return false;
        const int width = right - left + 1;
        const auto& top = rows.first();
        const double apex = (top.first().first + top.last().second) / 2.0;
        const bool centred = apex > left + width / 4.0 && apex < right - width / 4.0;
        const bool twoSides = rows[rows.size() / 2].size() == 2;
        int base = 0;
        for (const auto& row : rows.mid(rows.size() - 3))
            for (const auto& run : row)
                base = std::max(base, run.second - run.first + 1);
        return centred && twoSides && base >= width * 8 / 10;
    }
};

}  // namespace

TEST(FaceResources, EachAccessorBuildsOnceAndReturnsTheSameObject) {
    FaceResources r;
    const std::vector<Named> all = accessors();
    ASSERT_EQ(all.size(), 21u);
    for (const Named& a : all) {
        SCOPED_TRACE(a.name);
        const int before = r.loads();
        const void* first = a.get(r);
        EXPECT_EQ(r.loads(), before + 1);
        EXPECT_EQ(a.get(r), first);
        EXPECT_EQ(r.loads(), before + 1);
    }
    // Number 168 names three different resources.
    EXPECT_NE(static_cast<const void*>(&r.Char()), static_cast<const void*>(&r.Sound1()));
    EXPECT_EQ(r.HandCursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(&r.Tone(4), &r.Tone4());
    EXPECT_EQ(r.Tone7(), SoundBank::wav("Tone7"));
    EXPECT_EQ(r.Sbeep(), SoundBank::wav("Sbeep"));

    r.release();
    const int before = r.loads();
    r.Graph();
    EXPECT_EQ(r.loads(), before + 1);
}

TEST(FaceResources, PicturesHaveTheirSizesAndRatios) {
    FaceResources r;
    EXPECT_EQ(r.Char().size(), FaceAtlas::kChar);
    EXPECT_EQ(r.FLabels().size(), FaceAtlas::kFLabels);
    EXPECT_EQ(r.Graph().size(), FaceAtlas::kGraph);
    EXPECT_EQ(r.KBottom().size(), FaceAtlas::kKBottom);
    EXPECT_EQ(r.KTop().size(), FaceAtlas::kKTop);
    EXPECT_EQ(r.Splash().size(), QSize(450, 450));
    EXPECT_TRUE(hasArt(r.Splash(), r.Splash().rect()));
    EXPECT_EQ(r.atlas(FaceResources::Picture::Graph, 3).size(), FaceAtlas::kGraph * 3);
    EXPECT_EQ(&r.atlas(FaceResources::Picture::Graph, 1), &r.Graph());
}

TEST(FaceResources, EveryRegionIsInsideItsPictureAndDrawn) {
    FaceResources r;
    const QImage& graph = r.Graph();
    for (int c = 0; c < 9; ++c)
        for (int row = 0; row < 4; ++row)
            if (row < 3 || c >= 6) {
                EXPECT_TRUE(graph.rect().contains(FaceAtlas::tile(c, row)));
            }
    for (bool pressed : {false, true}) {
        expectArt(graph, FaceAtlas::keyBackground(pressed), "key", pressed);
        expectArt(graph, FaceAtlas::shiftKey(pressed), "shift", pressed);
        for (int k = 0; k < 4; ++k)
            expectArt(graph, FaceAtlas::modeKey(k, pressed), "mode", k);
    }
    for (int i = 0; i < 10; ++i)
        expectArt(graph, FaceAtlas::annunciator(i, false), "annunciator", i);
    expectArt(graph, FaceAtlas::gradSprite(), "grad", 0);

    for (int key = 0; key < KeyTable::kAssignable; ++key) {
        const bool hasLetter = key != 13 && key != 32;
        for (bool on : {false, true}) {
            expectArt(r.KTop(), FaceAtlas::keyTop(key, on), "legend", key);
            if (hasLetter) expectArt(r.KBottom(), FaceAtlas::keyBottom(key, on), "letter", key);
            for (bool alpha : {false, true})
                expectArt(r.FLabels(), FaceAtlas::shiftLabel(key, alpha, on), "label", key);
        }
    }
    for (int b = 0; b < 4; ++b)
        for (bool on : {false, true})
            expectArt(r.KTop(), FaceAtlas::tapeButton(b, on), "tape", b);
    // The list controls' cuts of the ENTER labels.
    EXPECT_TRUE(hasArt(r.KTop(), QRect(15, 495, 75, 15)));
    EXPECT_TRUE(hasArt(r.FLabels(), QRect(20, 660, 80, 20)));

    const QImage& chars = r.Char();
    for (int k = 0; k < 128; ++k) {
        EXPECT_TRUE(chars.rect().contains(FaceAtlas::glyph(k))) << k;
        if (k != 32) {
            EXPECT_TRUE(hasArt(chars, FaceAtlas::glyph(k))) << k;
        }
    }
    EXPECT_FALSE(hasArt(chars, FaceAtlas::glyph(32)));
    EXPECT_NE(chars.copy(FaceAtlas::glyph(65)), chars.copy(FaceAtlas::glyph(32)));
    // The LCD behind the glyphs and the LCD tile look alike.
    EXPECT_EQ(chars.pixel(0, 32 * 35), graph.pixel(FaceAtlas::lcd().center()));
}

// Character 13 is the increment sign ∆, as the tape prints it: on the display
// and on the label that ALPHA mode shows above the CHS key.
TEST(FaceResources, CharacterThirteenIsDrawnAsTheIncrementSign) {
    FaceResources r;
    constexpr int k = 2;  // large enough for the shape to read
    const auto at = [](const QRect& region) {
        return QRect(region.topLeft() * k, region.size() * k);
    };
    const struct {
        const char* name;
        FaceResources::Picture picture;
        QRect region;
    } cases[] = {
        {"display glyph", FaceResources::Picture::Char, FaceAtlas::glyph(13)},
        {"CHS key's ALPHA label", FaceResources::Picture::FLabels,
         FaceAtlas::shiftLabel(KeyTable::indexOfCode(42), true, false)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Sign(r.atlas(c.picture, k), at(c.region)).isIncrement()) << c.name;
    // The test tells the sign from its neighbours.
    EXPECT_FALSE(
        Sign(r.atlas(FaceResources::Picture::Char, k), at(FaceAtlas::glyph(29))).isIncrement());
    EXPECT_FALSE(
        Sign(r.atlas(FaceResources::Picture::Char, k), at(FaceAtlas::glyph('A'))).isIncrement());
}

// The art drawn ahead on threads of its own is the art drawn in turn, pixel
// for pixel, at the ratios a face asks for; each piece is taken once, and a
// piece not started is drawn as it is asked for.
TEST(FaceResources, ArtDrawnAheadIsTheArtDrawnInTurn) {
    using Picture = FaceResources::Picture;
    for (int r : {1, 2}) {
        SCOPED_TRACE(r);
        FaceResources ahead;
        FaceResources inTurn;
        ahead.drawAhead(r);
        const std::shared_future<QImage> graph = ahead.atlasLater(Picture::Graph, r);
        for (Picture p :
             {Picture::Char, Picture::FLabels, Picture::Graph, Picture::KBottom, Picture::KTop}) {
            const int before = ahead.loads();
            const QImage& drawn = ahead.atlas(p, r);
            EXPECT_EQ(ahead.loads(), before + 1);
            EXPECT_EQ(&ahead.atlas(p, r), &drawn);
            EXPECT_TRUE(drawn == inTurn.atlas(p, r)) << int(p);
        }
        EXPECT_TRUE(graph.get() == inTurn.atlas(Picture::Graph, r));
        EXPECT_TRUE(ahead.atlasLater(Picture::KTop, r).get() == inTurn.atlas(Picture::KTop, r));
        EXPECT_TRUE(ahead.atlasLater(Picture::Graph, 3).get() == inTurn.atlas(Picture::Graph, 3));
    }
    // Let go before it is taken, or started again after, it is drawn anew.
    FaceResources r;
    r.drawAhead(1);
    r.releaseArt();
    r.drawAhead(1);
    r.drawAhead(2);
    EXPECT_TRUE(r.atlas(Picture::Char, 2) == FaceResources().atlas(Picture::Char, 2));
}
