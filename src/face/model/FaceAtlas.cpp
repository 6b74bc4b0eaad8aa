/*
 * Computes source rectangles in the art pictures from fixed pitches. Nothing here checks an index,
 * so one out of range yields a rectangle over other art or outside the picture.
 */
#include "face/model/FaceAtlas.h"

#include "face/model/FaceDesign.h"

namespace FaceAtlas {

QRect tile(int column, int row) {
    // Tiles stand one pixel apart. Row 3 starts at y = 124, where the key backgrounds and SHIFT
    // fill x up to 223, so only columns 6..8 are free for tiles there.
    return QRect(1 + 41 * column, 1 + 41 * row, 40, 40);
}

QRect lcd() {
    return tile(1, 1);
}

QRect keyBackground(bool pressed) {
    return QRect(pressed ? 62 : 1, 124, 60, 45);
}

QRect shiftKey(bool pressed) {
    return QRect(pressed ? 174 : 123, 124, 50, 40);
}

QRect modeKey(int k, bool pressed) {
    return QRect(1 + 77 * k, pressed ? 196 : 170, 76, 25);
}

QRect radSprite() {
    return QRect(309, 178, 45, 12);
}

QRect gradSprite() {
    return QRect(309, 191, 45, 12);
}

QRect annunciator(int index, bool grad) {
    switch (index) {
        case 0:
            return QRect(309, 165, 45, 12);
        case 1:
            return grad ? gradSprite() : radSprite();
        case 2:
            return QRect(309, 204, 45, 12);
        case 3:
            return QRect(309, 217, 45, 12);
        case 4:
            return QRect(309, 230, 45, 12);
        default:
            return QRect(355, 165 + 13 * (index - 5), 12, 12);
    }
}

QRect keyTop(int key, bool pressed) {
    // Keys 0..32 fill 33 rows of 15, up to y = 495. ENTER is two columns wide, so its two states
    // stack at 495 and 510 instead of standing side by side; the tape buttons follow from 526.
    if (key == kEnter) return QRect(0, pressed ? 510 : 495, 100, 15);
    return QRect(pressed ? 50 : 0, 15 * key, 50, 15);
}

QRect keyBottom(int key, bool pressed) {
    if (key == kEnter) return QRect(0, pressed ? 408 : 396, 100, 12);
    return QRect(pressed ? 50 : 0, 12 * key, 50, 12);
}

QRect shiftLabel(int key, bool alpha, bool highlighted) {
    // ENTER's 120 pixels span both the plain and the highlighted column of its half, so its
    // highlighted label goes one row down, at 680.
    const int column = alpha ? 120 : 0;
    if (key == kEnter) return QRect(column, highlighted ? 680 : 660, 120, 20);
    return QRect(column + (highlighted ? 60 : 0), 20 * key, 60, 20);
}

QRect tapeButton(int button, bool pressed) {
    return QRect(pressed ? 50 : 0, 526 + 23 * button, 50, 22);
}

bool isPunctuation(int code) {
    return code == 39 || code == 44 || code == 46 || code == 58 || code == 59;
}

QRect glyph(int code) {
    const int w = isPunctuation(code) ? FaceDesign::kNarrowGlyphWidth : FaceDesign::kGlyphWidth;
    return QRect(0, FaceDesign::kGlyphHeight * code, w, FaceDesign::kGlyphHeight);
}

}  // namespace FaceAtlas
