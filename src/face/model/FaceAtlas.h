#pragma once

#include <QRect>
#include <QSize>

// Where each piece of art lies in the face's pictures. The drawings make the
// pictures to these regions and every reader takes its pieces from here.
//
//   Char     the 128 display glyphs, one under the other on a 35-pixel pitch
//   FLabels  the shifted-function labels, 20-pixel rows, four 60-pixel columns
//   Graph    tiles, LCD, key backgrounds, SHIFT and top-row keys, annunciators
//   KBottom  the ALPHA letters, 12-pixel rows, released and pressed columns
//   KTop     the key legends, 15-pixel rows, then the tape's four buttons
namespace FaceAtlas {

inline constexpr QSize kChar{22, 4480};
inline constexpr QSize kFLabels{240, 700};
inline constexpr QSize kGraph{369, 242};
inline constexpr QSize kKBottom{100, 420};
inline constexpr QSize kKTop{100, 617};
inline constexpr QSize kSplash{450, 450};

inline constexpr int kEnter = 33;

// Graph: 40 × 40 tiles on a 41-pixel grid, column 0..8, row 0..3.
QRect tile(int column, int row);
// The LCD background (the bezel's centre tile).
QRect lcd();
// Key backgrounds of keys 0..32 and ENTER, 60 × 45.
QRect keyBackground(bool pressed);
// The SHIFT key, 50 × 40.
QRect shiftKey(bool pressed);
// The top-row keys POWER, USER, PRGM, ALPHA (k = 0..3, face keys 34..37), 76 × 25.
QRect modeKey(int k, bool pressed);
// Annunciator sprites: 0 USER, 1 RAD or GRAD, 2 SHIFT, 3 PRGM, 4 ALPHA (45 × 12),
// 5..9 the flag digits 0..4 (12 × 12). Annunciator 1 shows GRAD when grad is set.
QRect annunciator(int index, bool grad = false);
QRect radSprite();
QRect gradSprite();

// KTop: the legend of key 0..32 (50 × 15) or ENTER (100 × 15).
QRect keyTop(int key, bool pressed);
// KBottom: the ALPHA letter of key 0..32 (50 × 12) or ENTER (100 × 12).
QRect keyBottom(int key, bool pressed);
// FLabels: the shifted label of key 0..32 (60 × 20) or ENTER (120 × 20).
QRect shiftLabel(int key, bool alpha, bool highlighted);
// KTop: the paper tape's buttons 0..3, 50 × 22, at rest or pressed (lit).
QRect tapeButton(int button, bool pressed);

// Char: the glyph of character code 0..127.
QRect glyph(int code);
// The five punctuation codes drawn narrow, in the gaps between positions.
bool isPunctuation(int code);

}  // namespace FaceAtlas
