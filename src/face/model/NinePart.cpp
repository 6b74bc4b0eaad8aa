#include "face/model/NinePart.h"

#include "face/model/FaceAtlas.h"

#include <iterator>
#include <utility>

namespace NinePart {

namespace {

// Where a piece lies along one side of the box: at its start, over its whole
// length, or at its far end. The same tells its tile's column and row.
enum class Span { Start, Whole, End };

struct Spans {
    Span across, down;
};

// In the order of Piece.
constexpr Spans kSpans[] = {
    {Span::Whole, Span::Whole},  // centre
    {Span::Whole, Span::Start},  // top
    {Span::Whole, Span::End},    // bottom
    {Span::Start, Span::Whole},  // left
    {Span::End, Span::Whole},    // right
    {Span::Start, Span::Start},  // top left
    {Span::End, Span::Start},    // top right
    {Span::Start, Span::End},    // bottom left
    {Span::End, Span::End},      // bottom right
};
static_assert(std::size(kSpans) == size_t(Piece::BottomRight) + 1);

Spans spansOf(Piece piece) {
    return kSpans[size_t(piece)];
}

// The start and length along one side.
std::pair<int, int> along(Span span, int start, int length, int edge) {
    switch (span) {
        case Span::Start:
            return {start, edge};
        case Span::Whole:
            return {start, length};
        case Span::End:
            break;
    }
    // The far edge starts `edge` before the box's end (start + length).
    return {start + length - edge, edge};
}

}  // namespace

QRect tile(const Tiles& t, Piece piece) {
    const Spans s = spansOf(piece);
    const int column = t.column + int(s.across);
    const int row = s.down == Span::Start ? t.top : s.down == Span::Whole ? t.middle : t.bottom;
    return FaceAtlas::tile(column, row);
}

QRect place(Piece piece, const QRect& box, int edge) {
    const Spans s = spansOf(piece);
    const auto [x, w] = along(s.across, box.x(), box.width(), edge);
    const auto [y, h] = along(s.down, box.y(), box.height(), edge);
    return {x, y, w, h};
}

void add(std::vector<TileDraw>& draws, const Tiles& tiles, Piece piece, const QRect& box,
         int edge) {
    draws.push_back({tile(tiles, piece), place(piece, box, edge)});
}

void addFrame(std::vector<TileDraw>& draws, const Tiles& tiles, const QRect& box, int edge,
              const Order& order) {
    for (Piece piece : order)
        add(draws, tiles, piece, box, edge);
}

}  // namespace NinePart
