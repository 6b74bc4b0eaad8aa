#include "face/model/Backdrop.h"

#include "core/Machine.h"

#include "face/model/FaceAtlas.h"
#include "face/model/FaceDesign.h"
#include "face/model/FaceLayout.h"
#include "face/model/FaceScale.h"

#include <algorithm>
#include <utility>

namespace Backdrop {

namespace {

// Tile columns: 0..2 the bezel, 3..5 the top section, 6..8 the body;
// rows 0 top, 1 middle, 2 bottom; the body's top edge lies in row 3 and its
// separator band in row 0.
QRect T(int column, int row) {
    return FaceAtlas::tile(column, row);
}

}  // namespace

Plan plan(int scale, bool horizontal, bool panelOn) {
    using NinePart::Piece;
    const FaceScale::Scaler S(scale);
    const QSize design = horizontal ? FaceDesign::kHorizontal : FaceDesign::kVertical;
    const int FW = S(design.width());
    const int FH = S(design.height());
    const int P = panelOn ? FaceDesign::kPanelWidth : 0;
    const int E = S(40);
    const int TW = S(410), TH = S(160);
    const int BI = S(15), BW = S(380), BH = S(80);
    const int Q = std::min(E, 20);
    const QRect body(0, 0, FW, FH);
    const QRect top(0, 0, TW, TH);
    const QRect bezel(BI, BI, BW, BH);

    Plan p;
    p.size = QSize(FW + P, FH);
    auto draw = [&p](QRect tile, int x, int y, int w, int h) {
        p.draws.push_back({tile, QRect(x, y, w, h)});
    };

    // Body frame and the top section's centre.
    NinePart::add(p.draws, NinePart::kBody, Piece::Centre, QRect(0, 0, FW + P, FH), E);
    NinePart::add(p.draws, NinePart::kTopSection, Piece::Centre, top, E);
    NinePart::addFrame(p.draws, NinePart::kBody, body, E, NinePart::kAcrossFirst);

    // The horizontal face is two bodies side by side: the right one's left
    // side meets the left one's right side.
    if (horizontal) {
        const int M = int(double(FW) / 2.0);
        const int M2 = int(double(FW) / 2.0 - E);
        const QRect leftBody(0, 0, M2 + E, FH), rightBody(M, 0, FW - M, FH);
        const std::pair<Piece, QRect> halves[] = {
            {Piece::Left, rightBody},       {Piece::Right, leftBody},
            {Piece::TopLeft, rightBody},    {Piece::TopRight, leftBody},
            {Piece::BottomLeft, rightBody}, {Piece::BottomRight, leftBody},
        };
        for (const auto& [piece, box] : halves)
            NinePart::add(p.draws, NinePart::kBody, piece, box, E);
    }

    // Separator band, the top section's frame, the display bezel.
    draw(T(7, 0), 0, TH, TW, E);
    draw(T(6, 0), 0, TH, E, E);
    draw(T(8, 0), TW - E, TH, E, E);
    NinePart::addFrame(p.draws, NinePart::kTopSection, top, E, NinePart::kAcrossFirst);
    NinePart::add(p.draws, NinePart::kBezel, Piece::Centre, bezel, E);
    NinePart::addFrame(p.draws, NinePart::kBezel, bezel, E, NinePart::kAcrossFirst);

    // The printer panel: a body of its own with a thin frame.
    if (panelOn)
        NinePart::addFrame(p.draws, NinePart::kBody, QRect(FW, 0, P, FH), Q, NinePart::kSidesFirst);
    return p;
}

Plan plan(Machine& m) {
    return plan(FaceScale::settle(m), m.sim.bLayOut, FaceLayout::panelOn(m));
}

}  // namespace Backdrop
