#pragma once

#include <QRect>

#include <array>
#include <vector>

// A frame cut in nine: a centre, four edges and four corners, each a 40 × 40
// tile of Graph stretched over its place in a box. The edges run the box's
// full length at a given thickness and the corners, drawn after them, cover
// their ends. The face's backdrop is made of such frames (body, top section,
// display bezel, printer panel) and so is the memory viewer's window.
namespace NinePart {

enum class Piece { Centre, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// Where a frame's tiles lie in Graph: three columns from `column`; the top,
// middle and bottom rows (the body's top edge lies below its bottom one).
struct Tiles {
    int column;
    int top, middle, bottom;
};
inline constexpr Tiles kBezel{0, 0, 1, 2};
inline constexpr Tiles kTopSection{3, 0, 1, 2};
inline constexpr Tiles kBody{6, 3, 1, 2};

// The orders the frames are drawn in: the edges across first, or the
// right and left ones first; the corners always last.
using Order = std::array<Piece, 8>;
inline constexpr Order kAcrossFirst{Piece::Top,        Piece::Bottom,     Piece::Left,
                                    Piece::Right,      Piece::TopLeft,    Piece::TopRight,
                                    Piece::BottomLeft, Piece::BottomRight};
inline constexpr Order kSidesFirst{Piece::Right,      Piece::Left,       Piece::Top,
                                   Piece::Bottom,     Piece::TopLeft,    Piece::TopRight,
                                   Piece::BottomLeft, Piece::BottomRight};

struct TileDraw {
    QRect tile;  // the 40 × 40 region of Graph
    QRect dest;  // where it is stretched to
};

// The tile of a piece.
QRect tile(const Tiles& tiles, Piece piece);
// Where a piece goes in `box`, with edges `edge` thick.
QRect place(Piece piece, const QRect& box, int edge);
// Appends the draw of one piece.
void add(std::vector<TileDraw>& draws, const Tiles& tiles, Piece piece, const QRect& box, int edge);
// Appends the edges and corners of a frame in the given order.
void addFrame(std::vector<TileDraw>& draws, const Tiles& tiles, const QRect& box, int edge,
              const Order& order);

}  // namespace NinePart
