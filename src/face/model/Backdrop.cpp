#include "face/model/Backdrop.h"

#include "core/Machine.h"

#include "face/model/FaceAtlas.h"
#include "face/model/FaceDesign.h"
#include "face/model/FaceLayout.h"
#include "face/model/FaceScale.h"

#include <algorithm>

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
    const FaceScale::Scaler S(scale);
    const QSize design = horizontal ? FaceDesign::kHorizontal : FaceDesign::kVertical;
    const int FW = S(design.width());
    const int FH = S(design.height());
    const int P = panelOn ? FaceDesign::kPanelWidth : 0;
    const int E = S(40);
    const int TW = S(410), TH = S(160);
    const int BI = S(15), BW = S(380), BH = S(80);
    const int Q = std::min(E, 20);

    Plan p;
    p.size = QSize(FW + P, FH);
    auto draw = [&p](QRect tile, int x, int y, int w, int h) {
        p.draws.push_back({tile, QRect(x, y, w, h)});
    };

    // Body frame and the top section's centre.
    draw(T(7, 1), 0, 0, FW + P, FH);
    draw(T(4, 1), 0, 0, TW, TH);
    draw(T(7, 3), 0, 0, FW, E);
    draw(T(7, 2), 0, FH - E, FW, E);
    draw(T(6, 1), 0, 0, E, FH);
    draw(T(8, 1), FW - E, 0, E, FH);
    draw(T(6, 3), 0, 0, E, E);
    draw(T(8, 3), FW - E, 0, E, E);
    draw(T(6, 2), 0, FH - E, E, E);
    draw(T(8, 2), FW - E, FH - E, E, E);

    // The horizontal face is two bodies side by side.
    if (horizontal) {
        const int M = int(double(FW) / 2.0);
        const int M2 = int(double(FW) / 2.0 - E);
        draw(T(6, 1), M, 0, E, FH);
        draw(T(8, 1), M2, 0, E, FH);
        draw(T(6, 3), M, 0, E, E);
        draw(T(8, 3), M2, 0, E, E);
        draw(T(6, 2), M, FH - E, E, E);
        draw(T(8, 2), M2, FH - E, E, E);
    }

    // Separator band, the top section's frame, the display bezel.
    draw(T(7, 0), 0, TH, TW, E);
    draw(T(6, 0), 0, TH, E, E);
    draw(T(8, 0), TW - E, TH, E, E);
    draw(T(4, 0), 0, 0, TW, E);
    draw(T(4, 2), 0, TH - E, TW, E);
    draw(T(3, 1), 0, 0, E, TH);
    draw(T(5, 1), TW - E, 0, E, TH);
    draw(T(3, 0), 0, 0, E, E);
    draw(T(5, 0), TW - E, 0, E, E);
    draw(T(3, 2), 0, TH - E, E, E);
    draw(T(5, 2), TW - E, TH - E, E, E);
    draw(T(1, 1), BI, BI, BW, BH);
    draw(T(1, 0), BI, BI, BW, E);
    draw(T(1, 2), BI, BI + BH - E, BW, E);
    draw(T(0, 1), BI, BI, E, BH);
    draw(T(2, 1), BI + BW - E, BI, E, BH);
    draw(T(0, 0), BI, BI, E, E);
    draw(T(2, 0), BI + BW - E, BI, E, E);
    draw(T(0, 2), BI, BI + BH - E, E, E);
    draw(T(2, 2), BI + BW - E, BI + BH - E, E, E);

    // The printer panel: a body of its own with a thin frame.
    if (panelOn) {
        draw(T(8, 1), FW + P - Q, 0, Q, FH);
        draw(T(6, 1), FW, 0, Q, FH);
        draw(T(7, 3), FW, 0, P, Q);
        draw(T(7, 2), FW, FH - Q, P, Q);
        draw(T(6, 3), FW, 0, Q, Q);
        draw(T(8, 3), FW + P - Q, 0, Q, Q);
        draw(T(6, 2), FW, FH - Q, Q, Q);
        draw(T(8, 2), FW + P - Q, FH - Q, Q, Q);
    }
    return p;
}

Plan plan(Machine& m) {
    return plan(FaceScale::settle(m), m.sim.bLayOut, FaceLayout::panelOn(m));
}

}  // namespace Backdrop
