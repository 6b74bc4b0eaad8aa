#pragma once

#include <QString>

#include <functional>
#include <vector>

// Composes one display line from the 128 glyphs: which glyph stands at which
// pixel. Every character takes a position of the cell width followed by a gap
// of the comma's width; apostrophe, comma, point, colon and semicolon take no
// position of their own but sit, a little lower, in the gap after the
// character before them.
namespace DisplayLine {

inline constexpr int kGlyphs = 128;
inline constexpr int kWholeLength = 25;  // a longer text shows its first 24

// The glyph codes of a text: code 130 is a blank, the double quote uses glyph
// 96, µ ∆ ≠ ∑ use 12, 13, 29 and 126; a character outside 0..127 has no glyph
// and takes a blank position.
std::vector<int> codes(const QString& text);

struct Metrics {
    int cell = 22;  // width of glyph 32: one character position
    int gap = 8;    // width of glyph 44: the gap after each position
    int drop = 5;   // how far below the top punctuation is drawn
    std::function<int(int code)> glyphWidth;
};

struct Placement {
    int code;
    int x;
    int y;
};

struct Line {
    std::vector<Placement> glyphs;
    // The right end of the last glyph: the width of the rendered line
    // (0 for an empty text, which shows an empty LCD).
    int right = 0;
};

// The metrics of a display at a scale whose glyphs are cell wide and, for
// punctuation, gap wide.
Metrics metrics(int cell, int gap, int scale);

Line compose(const QString& text, const Metrics& m);

// How far left the rendered line is shifted so that the display shows its
// right end (0 when it fits).
int rightEndOffset(int lineWidth, int displayWidth);

// How many pixels the line of a text, drawn with the face's glyphs at a scale
// (brought into 50..300 %), reaches past the right edge of the display: 0 or
// less when it fits. The engine decides from this what scrolls, with or
// without a face on screen.
int overhang(const QString& text, int scale);

// The message scroll: the window shown begins counter pixels from the line's
// left end and moves by kScrollStep a tick; it has reached the right end once
// counter exceeds the overhang.
inline constexpr int kScrollStep = 4;
bool scrollFinished(int counter, int lineWidth, int displayWidth);

}  // namespace DisplayLine
