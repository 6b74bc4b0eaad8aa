#include "face/model/NinePart.h"

#include "GeometryPrint.h"

#include <gtest/gtest.h>

#include <vector>

// The memory viewer's frame: the body's tiles with 20-pixel edges around the
// whole window, the centre first, then the right and left edges, the top and
// bottom ones and the four corners over their ends.
TEST(NinePart, ViewerFrameCoversTheWindowWithTheBodyTiles) {
    std::vector<NinePart::TileDraw> draws;
    const QRect window(0, 0, 300, 500);
    NinePart::add(draws, NinePart::kBody, NinePart::Piece::Centre, window, 20);
    NinePart::addFrame(draws, NinePart::kBody, window, 20, NinePart::kSidesFirst);
    const struct {
        QPoint tile;
        QRect dest;
    } expected[] = {
        {{288, 42}, {0, 0, 300, 500}},   {{329, 42}, {280, 0, 20, 500}},
        {{247, 42}, {0, 0, 20, 500}},    {{288, 124}, {0, 0, 300, 20}},
        {{288, 83}, {0, 480, 300, 20}},  {{247, 124}, {0, 0, 20, 20}},
        {{329, 124}, {280, 0, 20, 20}},  {{247, 83}, {0, 480, 20, 20}},
        {{329, 83}, {280, 480, 20, 20}},
    };
    ASSERT_EQ(draws.size(), std::size(expected));
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].tile, QRect(expected[i].tile, QSize(40, 40)));
        EXPECT_EQ(draws[i].dest, expected[i].dest);
    }
}
