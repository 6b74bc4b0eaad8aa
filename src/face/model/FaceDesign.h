#pragma once

#include <QRect>
#include <QSize>

// Where everything on the face stands at 100 %: the keys in the vertical and
// the horizontal layout, the label strips above keys 0..33, the display and the
// ten annunciators. The key texts and key codes are in core/KeyTable.h.
namespace FaceDesign {

struct KeyPlace {
    int XO, YO;  // left and top in the vertical layout
    int WO, HO;  // size, the same in both layouts
    int XV, YV;  // left and top in the horizontal layout
};

inline constexpr int kKeys = 39;
inline constexpr int kStrips = 34;
inline constexpr int kAnnunciators = 10;
// The display's indicators by index, the same for their sprites, their places
// and their canvases on the face: USER, RAD or GRAD, SHIFT, PRGM, ALPHA, then
// the user flags 0..4 from Flag0 on.
enum class Annunciator { User = 0, Angle = 1, Shift = 2, Program = 3, Alpha = 4, Flag0 = 5 };
inline constexpr int kStripHeight = 20;
inline constexpr int kPanelWidth = 270;  // the printer panel is never scaled

inline constexpr QSize kVertical{410, 750};
inline constexpr QSize kHorizontal{820, 415};

// Display glyph cells: 22 × 35, the five punctuation marks 8 × 35.
inline constexpr int kGlyphWidth = 22;
inline constexpr int kNarrowGlyphWidth = 8;
inline constexpr int kGlyphHeight = 35;

const KeyPlace& key(int index);
// The strip above key index (0..33): the key's rectangle moved up by 20, 20 high.
QRect strip(int index);
QRect display();
QRect annunciator(int index);
// The annunciator indices from left to right on the face.
inline constexpr int kAnnunciatorOrder[kAnnunciators] = {0, 1, 2, 5, 6, 7, 8, 9, 3, 4};

}  // namespace FaceDesign
