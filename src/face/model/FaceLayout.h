#pragma once

#include "face/model/FaceDesign.h"

#include <QRect>
#include <QSize>

#include <array>

class Machine;

// The geometry of the whole face at one scale and layout: the face's size with
// the printer panel, the rectangle of every key, strip, the display and the
// annunciators, the panel's rectangle and the size of the display glyphs.
struct FaceLayout {
    int scale = 100;
    bool horizontal = false;
    bool panel = false;

    int FW = 0;  // face width without the panel
    int FH = 0;  // face height
    int P = 0;   // panel width, 270 while the panel is on
    QSize face;  // FW + P × FH

    std::array<QRect, FaceDesign::kKeys> keys;
    std::array<QRect, FaceDesign::kStrips> strips;
    QRect display;
    std::array<QRect, FaceDesign::kAnnunciators> annunciators;
    // The tape container: at FW, full height, 270 wide; empty while the panel is off
    // (the container then keeps its last place and stays hidden).
    QRect tape;

    QSize glyph;        // display glyph cell
    QSize narrowGlyph;  // the five punctuation glyphs
    int drop = 0;       // how far below the top punctuation glyphs are drawn

    // The scale is clamped to 50..300 %.
    static FaceLayout compute(int scale, bool horizontal, bool panelOn);
    // From the machine: settles the scale setting; the panel is on while flag 55
    // is set and the calculator is on.
    static FaceLayout of(Machine& m);
    static bool panelOn(const Machine& m);

    // The largest scale up to scale (clamped first) whose face fits into
    // room; the smallest scale when none does.
    static int fittingScale(int scale, bool horizontal, bool panelOn, QSize room);
    // Sets the machine's room for the face (VarsSimulator::RoomScale) to the
    // largest scale whose face fits into room, the smallest when none does,
    // so that a window sized to the face never outgrows its screen; the
    // scale setting stays the user's. Returns the scale the face is drawn at.
    static int fitScale(Machine& m, QSize room);
};
