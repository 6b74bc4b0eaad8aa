#pragma once

#include "face/model/NinePart.h"

#include <QRect>
#include <QSize>

#include <vector>

class Machine;

// The picture behind the face: body frame, top section, display bezel, the
// frame edges between the two halves of the horizontal layout and the printer
// panel's frame, as a list of Graph tiles each stretched over its destination,
// drawn in order (later ones paint over earlier ones). Apart from the band
// between the top section and the keys, each is a nine-part frame.
namespace Backdrop {

using TileDraw = NinePart::TileDraw;

struct Plan {
    QSize size;  // FW + P × FH, the face's size at the same settings
    std::vector<TileDraw> draws;
};

// The scale is clamped to 50..300 %.
Plan plan(int scale, bool horizontal, bool panelOn);
// From the machine's settings; settles the scale setting as the layout does.
Plan plan(Machine& m);

}  // namespace Backdrop
