/*
 * Turns the design rectangles of the face into pixel rectangles for one scale and layout, and
 * finds the largest scale that fits a given room. compute does the geometry from its arguments
 * alone, without a machine; of feeds it the settled scale, the layout and the panel state. Both
 * searches call compute for every scale they try, so they judge the truncated sizes the layout
 * really has, with the unscaled panel included.
 */
#include "face/model/FaceLayout.h"

#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "face/model/FaceScale.h"

FaceLayout FaceLayout::compute(int scale, bool horizontal, bool panelOn) {
    const FaceScale::Scaler S(scale);
    FaceLayout l;
    l.scale = S.scale();
    l.horizontal = horizontal;
    l.panel = panelOn;

    const QSize design = horizontal ? FaceDesign::kHorizontal : FaceDesign::kVertical;
    l.FW = S(design.width());
    l.FH = S(design.height());
    l.P = panelOn ? FaceDesign::kPanelWidth : 0;
    l.face = QSize(l.FW + l.P, l.FH);
    if (panelOn) l.tape = QRect(l.FW, 0, FaceDesign::kPanelWidth, l.FH);

    for (int i = 0; i < FaceDesign::kKeys; ++i) {
        const FaceDesign::KeyPlace& k = FaceDesign::key(i);
        // Only keys 0..33 move in the horizontal layout; the top row and SHIFT stay.
        const bool moves = horizontal && i < KeyTable::kAssignable;
        const int x = moves ? k.XV : k.XO;
        const int y = moves ? k.YV : k.YO;
        l.keys[size_t(i)] = QRect(S(x), S(y), S(k.WO), S(k.HO));
    }
    // A strip always sits on its key: same left edge, lower edge on the key's top.
    for (int i = 0; i < FaceDesign::kStrips; ++i) {
        const QRect design = FaceDesign::strip(i);
        const QRect& key = l.keys[size_t(i)];
        const int h = S(design.height());
        // The top comes from the scaled key, not from the scaled design strip, because separate
        // truncation can open a gap. At 53 % a key top of 44 becomes 23, while its strip at 24, 20
        // high, would become 12 + 10 = 22, one pixel short.
        l.strips[size_t(i)] = QRect(key.left(), key.top() - h, S(design.width()), h);
    }
    const QRect d = FaceDesign::display();
    l.display = QRect(S(d.x()), S(d.y()), S(d.width()), S(d.height()));
    for (int i = 0; i < FaceDesign::kAnnunciators; ++i) {
        const QRect a = FaceDesign::annunciator(i);
        l.annunciators[size_t(i)] = QRect(S(a.x()), S(a.y()), S(a.width()), S(a.height()));
    }

    l.glyph = QSize(S(FaceDesign::kGlyphWidth), S(FaceDesign::kGlyphHeight));
    l.narrowGlyph = QSize(S(FaceDesign::kNarrowGlyphWidth), S(FaceDesign::kGlyphHeight));
    // Integer division truncates: 5 at 100 %, 15 at 300 %, but 2 at 50 %.
    l.drop = l.scale * 5 / 100;
    return l;
}

bool FaceLayout::panelOn(const Machine& m) {
    return m.flag(Flags::Printer) && !m.sim.bOFF;
}

FaceLayout FaceLayout::of(Machine& m) {
    return compute(FaceScale::settle(m), m.sim.bLayOut, panelOn(m));
}

int FaceLayout::fittingScale(int scale, bool horizontal, bool panelOn, QSize room) {
    int s = FaceScale::clamp(scale);
    // kMin itself is never tested, which is why it is returned even when its face is too large.
    while (s > FaceScale::kMin) {
        const QSize face = compute(s, horizontal, panelOn).face;
        if (face.width() <= room.width() && face.height() <= room.height()) break;
        --s;
    }
    return s;
}

int FaceLayout::fitScale(Machine& m, QSize room) {
    // The face grows with the scale: the largest that fits is found by halves.
    int fits = FaceScale::kMin;
    // fits is kMin or a scale that passed, fails is a scale that failed or the untested kMax + 1.
    // With 50 and 301 the first try is 175, and the loop ends when the two are neighbours.
    int fails = FaceScale::kMax + 1;
    while (fails - fits > 1) {
        const int s = (fits + fails) / 2;
        const QSize face = compute(s, m.sim.bLayOut, panelOn(m)).face;
        (face.width() <= room.width() && face.height() <= room.height() ? fits : fails) = s;
    }
    // Must be stored before settle, whose result is limited by RoomScale.
    m.sim.RoomScale = fits;
    return FaceScale::settle(m);
}
