/*
 * Checks the ordered list of draws that paints the face's background, where each draw pairs a 40
 * by 40 tile with a destination rectangle. The helpers build expected lists in plan order: the
 * body, then the top section with its band and bezel, then the panel's frame. A horizontal face
 * has its six inner edge and corner draws between body and top section. Some tests pick draws by
 * index, so a draw added or moved in the plan shifts the numbers they rely on.
 */
#include "face/model/Backdrop.h"
#include "core/Flags.h"
#include "face/model/FaceAtlas.h"
#include "face/model/FaceLayout.h"
#include "support/TestMachine.h"

#include "GeometryPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An expected draw keeps only the tile's top left corner, as expectPlan supplies the 40 by 40
// size.
struct Draw {
    QPoint tile;
    QRect dest;
};

// Order counts: the same draws in another sequence fail. The size check returns before the loop
// could index past the end of a shorter plan.
void expectPlan(const Backdrop::Plan& plan, const std::vector<Draw>& expected) {
    ASSERT_EQ(plan.draws.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.draws[i].tile, QRect(expected[i].tile, QSize(40, 40)));
        EXPECT_EQ(plan.draws[i].dest, expected[i].dest);
    }
}

// The draws common to every face at 100 % whose top section is 410 × 160.
std::vector<Draw> topSectionAndBezel100() {
    // Within the section and the bezel, corners follow the edges they overlap. The bezel's far
    // edges start 40 before its end: 15 + 380 - 40 = 355 and 15 + 80 - 40 = 55.
    return {
        {{288, 1}, {0, 160, 410, 40}},   {{247, 1}, {0, 160, 40, 40}},
        {{329, 1}, {370, 160, 40, 40}},  {{165, 1}, {0, 0, 410, 40}},
        {{165, 83}, {0, 120, 410, 40}},  {{124, 42}, {0, 0, 40, 160}},
        {{206, 42}, {370, 0, 40, 160}},  {{124, 1}, {0, 0, 40, 40}},
        {{206, 1}, {370, 0, 40, 40}},    {{124, 83}, {0, 120, 40, 40}},
        {{206, 83}, {370, 120, 40, 40}}, {{42, 42}, {15, 15, 380, 80}},
        {{42, 1}, {15, 15, 380, 40}},    {{42, 83}, {15, 55, 380, 40}},
        {{1, 42}, {15, 15, 40, 80}},     {{83, 42}, {355, 15, 40, 80}},
        {{1, 1}, {15, 15, 40, 40}},      {{83, 1}, {355, 15, 40, 40}},
        {{1, 83}, {15, 55, 40, 40}},     {{83, 83}, {355, 55, 40, 40}},
    };
}

std::vector<Draw> body(int FW, int P, int FH, int E) {
    // Only this first fill spans the panel's width P as well. E / 40 carries the scale into the
    // top section, so E = 20 would give 205 by 80.
    return {
        {{288, 42}, {0, 0, FW + P, FH}}, {{165, 42}, {0, 0, 410 * E / 40, 160 * E / 40}},
        {{288, 124}, {0, 0, FW, E}},     {{288, 83}, {0, FH - E, FW, E}},
        {{247, 42}, {0, 0, E, FH}},      {{329, 42}, {FW - E, 0, E, FH}},
        {{247, 124}, {0, 0, E, E}},      {{329, 124}, {FW - E, 0, E, E}},
        {{247, 83}, {0, FH - E, E, E}},  {{329, 83}, {FW - E, FH - E, E, E}},
    };
}

}  // namespace

TEST(Backdrop, VerticalAtDesignScale) {
    const Backdrop::Plan plan = Backdrop::plan(100, false, false);
    EXPECT_EQ(plan.size, QSize(410, 750));
    std::vector<Draw> expected = body(410, 0, 750, 40);
    for (const Draw& d : topSectionAndBezel100())
        expected.push_back(d);
    expectPlan(plan, expected);
}

TEST(Backdrop, PanelGetsAThinFrameOfItsOwn) {
    const Backdrop::Plan plan = Backdrop::plan(100, false, true);
    EXPECT_EQ(plan.size, QSize(680, 750));
    std::vector<Draw> expected = body(410, 270, 750, 40);
    for (const Draw& d : topSectionAndBezel100())
        expected.push_back(d);
    // The frame is 20 thick against the body's 40, so its right edge starts at 680 - 20 = 660 and
    // its bottom at 750 - 20 = 730.
    for (const Draw& d : std::vector<Draw>{
             {{329, 42}, {660, 0, 20, 750}},
             {{247, 42}, {410, 0, 20, 750}},
             {{288, 124}, {410, 0, 270, 20}},
             {{288, 83}, {410, 730, 270, 20}},
             {{247, 124}, {410, 0, 20, 20}},
             {{329, 124}, {660, 0, 20, 20}},
             {{247, 83}, {410, 730, 20, 20}},
             {{329, 83}, {660, 730, 20, 20}},
         })
        expected.push_back(d);
    expectPlan(plan, expected);
}

TEST(Backdrop, HalfScaleThinsEveryEdge) {
    const Backdrop::Plan plan = Backdrop::plan(50, false, true);
    // The body halves to 205, but the panel keeps its 270 pixels.
    EXPECT_EQ(plan.size, QSize(205 + 270, 375));
    // Body corner, top section, band, bezel and the panel's frame.
    EXPECT_EQ(plan.draws[6].dest, QRect(0, 0, 20, 20));
    EXPECT_EQ(plan.draws[1].dest, QRect(0, 0, 205, 80));
    EXPECT_EQ(plan.draws[10].dest, QRect(0, 80, 205, 20));
    // 15 × 0.5 = 7.5 is cut to 7. Index 21 follows 10 body draws and 11 for the band and top
    // section.
    EXPECT_EQ(plan.draws[21].dest, QRect(7, 7, 190, 40));
    EXPECT_EQ(plan.draws.back().dest, QRect(205 + 270 - 20, 375 - 20, 20, 20));
    // The frame starts at index 10 + 20 = 30 and is still 20 wide, as at 100 %.
    EXPECT_EQ(plan.draws[30].dest, QRect(455, 0, 20, 375));
}

TEST(Backdrop, HorizontalFaceIsTwoBodiesSideBySide) {
    const Backdrop::Plan plan = Backdrop::plan(75, true, false);
    EXPECT_EQ(plan.size, QSize(615, 311));
    ASSERT_EQ(plan.draws.size(), 36u);
    // The halves meet at 410 × 0.75 = 307.5, cut to 307. The right half's left edge starts there
    // and the left half's right edge at 307 - 30 = 277.
    const std::vector<Draw> halves = {
        {{247, 42}, {307, 0, 30, 311}},  {{329, 42}, {277, 0, 30, 311}},
        {{247, 124}, {307, 0, 30, 30}},  {{329, 124}, {277, 0, 30, 30}},
        {{247, 83}, {307, 281, 30, 30}}, {{329, 83}, {277, 281, 30, 30}},
    };
    for (size_t i = 0; i < halves.size(); ++i) {
        EXPECT_EQ(plan.draws[10 + i].tile, QRect(halves[i].tile, QSize(40, 40)));
        EXPECT_EQ(plan.draws[10 + i].dest, halves[i].dest);
    }
    // The top section is the left half's upper part.
    EXPECT_EQ(plan.draws[1].dest, QRect(0, 0, 307, 120));
}

TEST(Backdrop, SizeMatchesTheLayoutAndTilesLieOnTheGrid) {
    TestMachine t;
    for (int scale : {40, 50, 75, 100, 133, 250}) {
        for (bool horizontal : {false, true}) {
            for (bool printer : {false, true}) {
                for (bool off : {false, true}) {
                    // Set afresh in the innermost loop, because FaceLayout::of writes the limited
                    // scale back into the machine.
                    t->sim.Scale = scale;
                    t->sim.bLayOut = horizontal;
                    t->setFlag(Flags::Printer, printer);
                    t->sim.bOFF = off;
                    // Planned before FaceLayout::of runs, so at 40 the plan has to apply the lower
                    // limit of 50 itself.
                    const Backdrop::Plan plan = Backdrop::plan(*t);
                    EXPECT_EQ(plan.size, FaceLayout::of(*t).face);
                    for (const Backdrop::TileDraw& d : plan.draws) {
                        // Tiles repeat every 41 pixels from 1, so x = 288 gives column 7. An x of
                        // 290 also gives 7, but then differs from the atlas tile.
                        const int c = (d.tile.x() - 1) / 41, r = (d.tile.y() - 1) / 41;
                        EXPECT_EQ(d.tile, FaceAtlas::tile(c, r));
                        EXPECT_TRUE(QRect(QPoint(0, 0), FaceAtlas::kGraph).contains(d.tile));
                    }
                }
            }
        }
    }
    EXPECT_EQ(t->sim.Scale, 250);
}
