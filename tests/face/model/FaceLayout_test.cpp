/*
 * Checks where the parts of the face lie for a given scale, orientation and panel.
 * FaceLayout::compute works from plain values, while FaceLayout::of reads them from a machine and
 * writes the limited scale back. Design coordinates are scaled and cut to whole pixels, so many
 * expected numbers sit just below the exact product. The last test covers fitting a face to a
 * room, where fitScale has to run before FaceLayout::of for the fitted scale to show.
 */
#include "face/model/FaceLayout.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "face/model/FaceDesign.h"
#include "face/model/FaceScale.h"
#include "support/TestMachine.h"

#include "GeometryPrint.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* name;
    int scale;
    bool horizontal;
    bool panel;
    QSize face;
};

// Sizes are cut, not rounded: 410 × 0.75 = 307.5 gives 307. The panel adds 270 at either scale, so
// 307 + 270 = 577. Scales 40 and 1000 are computed as 50 and 300.
const SizeCase kSizes[] = {
    {"v75", 75, false, false, {307, 562}},
    {"v75_panel", 75, false, true, {577, 562}},
    {"h75", 75, true, false, {615, 311}},
    {"v100", 100, false, false, {410, 750}},
    {"h100", 100, true, false, {820, 415}},
    {"v100_panel", 100, false, true, {680, 750}},
    {"v40_raised", 40, false, false, {205, 375}},
    {"h300", 300, true, false, {2460, 1245}},
    {"v1000_capped", 1000, false, false, {1230, 2250}},
};

}  // namespace

TEST(FaceLayout, FaceSizeFollowsScaleLayoutAndPanel) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        const FaceLayout l = FaceLayout::compute(c.scale, c.horizontal, c.panel);
        EXPECT_EQ(l.face, c.face);
        EXPECT_EQ(l.tape.isEmpty(), !c.panel);
        if (c.panel) {
            EXPECT_EQ(l.tape, QRect(l.FW, 0, 270, l.FH));
        }
    }
}

TEST(FaceLayout, ScaleIsTruncatedInDoublePrecision) {
    FaceScale::Scaler S(70);
    // Rounding to nearest, or exact integer arithmetic, would give 126 and shift the key checked
    // next by a pixel.
    EXPECT_EQ(S(180), 125);  // 180 × 0.7 is a hair below 126
    EXPECT_EQ(FaceLayout::compute(70, false, false).keys[2].left(), 125);
    EXPECT_EQ(FaceScale::clamp(10), 50);
    EXPECT_EQ(FaceScale::clamp(301), 300);
}

TEST(FaceLayout, MachineScaleIsSettledAndPanelNeedsPowerOn) {
    TestMachine t;
    t->sim.Scale = 40;
    t->setFlag(Flags::Printer, true);
    FaceLayout l = FaceLayout::of(*t);
    // Reading the layout changes the machine: the 40 set above is now stored as 50.
    EXPECT_EQ(t->sim.Scale, 50);
    EXPECT_EQ(l.face, QSize(205 + 270, 375));

    // The printer flag stays set; the power state alone takes the panel away.
    t->sim.bOFF = true;
    l = FaceLayout::of(*t);
    EXPECT_EQ(l.face, QSize(205, 375));
    EXPECT_TRUE(l.tape.isEmpty());

    t->sim.Scale = 5000;
    t->sim.bLayOut = true;
    FaceLayout::of(*t);
    // The result of the call is dropped, as only its effect on the stored scale matters here.
    EXPECT_EQ(t->sim.Scale, 300);
}

TEST(FaceLayout, AtDesignScaleEverythingIsOnItsDesignRectangle) {
    for (bool horizontal : {false, true}) {
        const FaceLayout l = FaceLayout::compute(100, horizontal, false);
        for (int i = 0; i < FaceDesign::kKeys; ++i) {
            const FaceDesign::KeyPlace& k = FaceDesign::key(i);
            // Keys from kAssignable on keep their vertical place in the horizontal face too. The
            // others switch to XV and YV, and the size is the same in both.
            const bool moves = horizontal && i < KeyTable::kAssignable;
            EXPECT_EQ(l.keys[size_t(i)],
                      QRect(moves ? k.XV : k.XO, moves ? k.YV : k.YO, k.WO, k.HO))
                << "key " << i;
        }
        for (int i = 0; i < FaceDesign::kStrips; ++i) {
            const QRect& key = l.keys[size_t(i)];
            // Each strip is the 20 pixels directly above its key, with the key's own left edge and
            // width.
            EXPECT_EQ(l.strips[size_t(i)], QRect(key.left(), key.top() - 20, key.width(), 20));
        }
        EXPECT_EQ(l.display, QRect(25, 33, 360, 40));
        EXPECT_EQ(l.annunciators[0], QRect(32, 74, 45, 12));
        EXPECT_EQ(l.annunciators[9], QRect(265, 74, 12, 12));
        EXPECT_EQ(l.glyph, QSize(22, 35));
        EXPECT_EQ(l.narrowGlyph, QSize(8, 35));
        EXPECT_EQ(l.drop, 5);
    }
    // The ENTER row and below move to the right half of the horizontal face.
    const FaceLayout h = FaceLayout::compute(100, true, false);
    // The right half starts at x = 410, so keys 33 and 32 lie in it, while key 13 at 320 is still
    // in the left half.
    EXPECT_EQ(h.keys[33].topLeft(), QPoint(450, 55));
    EXPECT_EQ(h.keys[32].topLeft(), QPoint(720, 330));
    EXPECT_EQ(h.keys[13].topLeft(), QPoint(320, 325));
}

TEST(FaceLayout, GlyphsAndDropFollowTheScale) {
    const FaceLayout half = FaceLayout::compute(50, false, false);
    // Odd sizes lose their half pixel: 35 × 0.5 = 17.5 gives 17, and the drop of 5 gives 2.
    EXPECT_EQ(half.glyph, QSize(11, 17));
    EXPECT_EQ(half.narrowGlyph, QSize(4, 17));
    EXPECT_EQ(half.drop, 2);
    EXPECT_EQ(FaceLayout::compute(75, false, false).drop, 3);
}

TEST(FaceLayout, StripsSitOnTheirKeysAtEveryScale) {
    // Every whole scale is tried, because cutting a strip's top and height separately can open a
    // gap at some of them. With a key top at 55 and scale 51, the strip would end at 17 + 10 = 27
    // while the key starts at 28.
    for (int scale = FaceScale::kMin; scale <= FaceScale::kMax; ++scale) {
        for (bool horizontal : {false, true}) {
            const FaceLayout l = FaceLayout::compute(scale, horizontal, false);
            for (int i = 0; i < FaceDesign::kStrips; ++i) {
                const QRect& s = l.strips[size_t(i)];
                const QRect& k = l.keys[size_t(i)];
                // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the row
                // where the key must begin. ASSERT ends the test at the first mismatch instead of
                // reporting it for scale after scale.
                ASSERT_EQ(s.bottom() + 1, k.top()) << scale << " " << horizontal << " " << i;
                ASSERT_EQ(s.left(), k.left()) << scale << " " << horizontal << " " << i;
                ASSERT_EQ(s.width(), k.width()) << scale << " " << horizontal << " " << i;
            }
        }
    }
}

TEST(FaceLayout, TopRowShiftAndDisplayStayInBothLayouts) {
    for (int scale : {50, 75, 100, 137, 200}) {
        const FaceLayout v = FaceLayout::compute(scale, false, false);
        // This face has the panel as well, so the comparison also shows that the panel moves none
        // of these parts.
        const FaceLayout h = FaceLayout::compute(scale, true, true);
        for (int i = KeyTable::kPower; i <= KeyTable::kShift; ++i)
            EXPECT_EQ(v.keys[size_t(i)], h.keys[size_t(i)]) << scale << " key " << i;
        EXPECT_EQ(v.display, h.display);
        EXPECT_EQ(v.annunciators, h.annunciators);
    }
}

TEST(FaceLayout, TheLargestScaleThatFitsTheRoom) {
    // Height decides the 1170 cases: 750 × 1.56 = 1170, and 157 would need 1177. With the panel,
    // 800 - 270 = 530 is left for the body; 129 needs 528 and 130 needs 533. The horizontal case
    // is limited by width, as 820 × 1.66 gives 1361 and 167 would need 1369.
    const struct {
        const char* name;
        int scale;
        bool horizontal;
        bool panel;
        QSize room;
        int fits;
    } cases[] = {
        {"fits as asked", 200, false, false, {1920, 1500}, 200},
        {"one pixel short", 200, false, false, {1920, 1499}, 199},
        {"200 % on a 1200-pixel screen", 200, false, false, {1920, 1170}, 156},
        {"300 % likewise", 300, false, false, {1920, 1170}, 156},
        {"width decides with the panel", 150, false, true, {800, 2000}, 129},
        {"horizontal", 300, true, false, {1366, 740}, 166},
        {"never below the smallest", 100, false, false, {100, 100}, 50},
        {"a scale below the range is raised", 20, false, false, {1920, 1200}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = FaceLayout::fittingScale(c.scale, c.horizontal, c.panel, c.room);
        EXPECT_EQ(s, c.fits);
        const QSize face = FaceLayout::compute(s, c.horizontal, c.panel).face;
        // At the smallest scale the face may be larger than the room: 205 by 375 does not fit in
        // 100 by 100, yet 50 is returned.
        if (s > FaceScale::kMin) {
            EXPECT_LE(face.width(), c.room.width());
            EXPECT_LE(face.height(), c.room.height());
        }
    }

    // The machine's face is drawn at the largest scale that fits, and the
    // scale set stays the user's: a larger room shows it again.
    TestMachine t;
    t->sim.Scale = 250;
    t->setFlag(Flags::Printer, true);
    // The fitted scale is kept apart from sim.Scale, and later FaceLayout::of calls use it until
    // fitScale is given another room.
    EXPECT_EQ(FaceLayout::fitScale(*t, {1920, 1170}), 156);
    EXPECT_EQ(t->sim.Scale, 250);
    EXPECT_EQ(FaceLayout::of(*t).scale, 156);
    // Fitting starts again from the 250 still stored, not from the earlier 156, so the face can
    // grow back.
    EXPECT_EQ(FaceLayout::fitScale(*t, {4000, 3000}), 250);
    EXPECT_EQ(FaceLayout::of(*t).scale, 250);
}
