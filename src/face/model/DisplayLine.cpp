/*
 * Turns a text into glyph codes and pixel positions, and does the arithmetic for scrolling a line
 * wider than the display. compose takes its codes from codes and its widths from a Metrics;
 * overhang runs the same composition at the face's scaled sizes, so its answer follows the same
 * spacing rules.
 */
#include "face/model/DisplayLine.h"

#include "face/model/FaceAtlas.h"
#include "face/model/FaceDesign.h"
#include "face/model/FaceScale.h"

#include <QList>

#include <algorithm>

namespace DisplayLine {

std::vector<int> codes(const QString& text) {
    std::vector<int> out;
    // Going through UCS-4 makes a surrogate pair one character, so it takes one blank rather than
    // two.
    const QList<uint> ucs = text.toUcs4();
    out.reserve(size_t(ucs.size()));
    for (uint c : ucs) {
        int code;
        switch (c) {
            case 130:
                code = 32;
                break;
            case '"':
                code = 96;
                break;
            case 0x00B5:
                code = 12;
                break;  // µ
            case 0x2206:
                code = 13;
                break;  // ∆
            case 0x2260:
                code = 29;
                break;  // ≠
            case 0x2211:
                code = 126;
                break;  // ∑
            default:
                code = c < uint(kGlyphs) ? int(c) : 32;
        }
        out.push_back(code);
    }
    return out;
}

Metrics metrics(int cell, int gap, int scale) {
    Metrics m;
    m.cell = cell;
    m.gap = gap;
    m.drop = scale * 5 / 100;
    m.glyphWidth = [cell, gap](int code) { return FaceAtlas::isPunctuation(code) ? gap : cell; };
    return m;
}

Line compose(const QString& text, const Metrics& m) {
    std::vector<int> all = codes(text);
    // Exactly 25 codes are kept whole; 26 or more are cut to 24.
    if (all.size() > size_t(kWholeLength)) all.resize(kWholeLength - 1);

    Line line;
    if (all.empty()) return line;
    auto width = [&m](int code) {
        return m.glyphWidth ? m.glyphWidth(code)
                            : (FaceAtlas::isPunctuation(code) ? m.gap : m.cell);
    };
    // Starting one cell left of zero puts a first character at x = gap and a leading punctuation
    // mark at 0. With cell 22 and gap 8, "1.2" places 1 at 8, the point at 30 and 2 at 38, just
    // where "12" has it. A second mark in a row moves on by 30. The steps compare previous with
    // cell and gap, so glyphWidth must return exactly one of these.
    int x = -m.cell;
    int previous = m.cell;
    for (int code : all) {
        int y = 0;
        if (FaceAtlas::isPunctuation(code)) {
            y = m.drop;
            x += previous == m.cell ? m.cell : m.cell + m.gap;
        } else {
            x += previous == m.gap ? m.gap : m.cell + m.gap;
        }
        line.glyphs.push_back({code, x, y});
        previous = width(code);
    }
    line.right = x + previous;
    return line;
}

int rightEndOffset(int lineWidth, int displayWidth) {
    return lineWidth > displayWidth ? lineWidth - displayWidth : 0;
}

int overhang(const QString& text, int scale) {
    const FaceScale::Scaler S(scale);
    // The glyphs are drawn at least one pixel wide.
    const int cell = std::max(1, S(FaceDesign::kGlyphWidth));
    const int gap = std::max(1, S(FaceDesign::kNarrowGlyphWidth));
    const Line line = compose(text, metrics(cell, gap, S.scale()));
    return line.right - S(FaceDesign::display().width());
}

bool scrollFinished(int counter, int lineWidth, int displayWidth) {
    // With an overhang of 30, counter 28 is not finished and 32 is.
    return counter > lineWidth - displayWidth;
}

}  // namespace DisplayLine
