/*
 * Holds the face's geometry in unscaled design pixels, as constant tables indexed by key or
 * annunciator number; callers apply the scale. The table lookups use at(), so a bad index,
 * negative ones included, throws std::out_of_range instead of reading past the table.
 */
#include "face/model/FaceDesign.h"

#include <array>

namespace FaceDesign {

namespace {

// The position in the table is the key's index, so the order must not change: FaceAtlas, for one,
// counts on ENTER being 33. The last two numbers are a second place, for the horizontal face. It
// equals the first for keys 0..13 and 34..38; keys 14..33 all move by +410, −335, as key 18 does
// from 130, 455 to 540, 120. A key moved within that block needs both places changed.
constexpr std::array<KeyPlace, kKeys> kKeyPlaces = {{
    {40, 195, 50, 40, 40, 195},    // 0  Σ+
    {110, 195, 50, 40, 110, 195},  // 1  1/x
    {180, 195, 50, 40, 180, 195},  // 2  √x
    {250, 195, 50, 40, 250, 195},  // 3  LOG
    {320, 195, 50, 40, 320, 195},  // 4  LN
    {40, 260, 50, 40, 40, 260},    // 5  x<>y
    {110, 260, 50, 40, 110, 260},  // 6  R↓
    {180, 260, 50, 40, 180, 260},  // 7  SIN
    {250, 260, 50, 40, 250, 260},  // 8  COS
    {320, 260, 50, 40, 320, 260},  // 9  TAN
    {110, 325, 50, 40, 110, 325},  // 10 XEQ
    {180, 325, 50, 40, 180, 325},  // 11 STO
    {250, 325, 50, 40, 250, 325},  // 12 RCL
    {320, 325, 50, 40, 320, 325},  // 13 SST
    {180, 390, 50, 40, 590, 55},   // 14 CHS
    {250, 390, 50, 40, 660, 55},   // 15 EEX
    {320, 390, 50, 40, 730, 55},   // 16 ←
    {40, 455, 60, 45, 450, 120},   // 17 −
    {130, 455, 60, 45, 540, 120},  // 18 7
    {220, 455, 60, 45, 630, 120},  // 19 8
    {310, 455, 60, 45, 720, 120},  // 20 9
    {40, 525, 60, 45, 450, 190},   // 21 +
    {130, 525, 60, 45, 540, 190},  // 22 4
    {220, 525, 60, 45, 630, 190},  // 23 5
    {310, 525, 60, 45, 720, 190},  // 24 6
    {40, 595, 60, 45, 450, 260},   // 25 ×
    {130, 595, 60, 45, 540, 260},  // 26 1
    {220, 595, 60, 45, 630, 260},  // 27 2
    {310, 595, 60, 45, 720, 260},  // 28 3
    {40, 665, 60, 45, 450, 330},   // 29 ÷
    {130, 665, 60, 45, 540, 330},  // 30 0
    {220, 665, 60, 45, 630, 330},  // 31 .
    {310, 665, 60, 45, 720, 330},  // 32 R/S
    {40, 390, 120, 40, 450, 55},   // 33 ENTER
    {20, 115, 75, 25, 20, 115},    // 34 ON
    {95, 115, 75, 25, 95, 115},    // 35 USER
    {240, 115, 75, 25, 240, 115},  // 36 PRGM
    {315, 115, 75, 25, 315, 115},  // 37 ALPHA
    {40, 325, 50, 40, 40, 325},    // 38 SHIFT
}};

// Left and width of each annunciator; all stand at top 74 and are 12 high.
constexpr std::array<std::pair<int, int>, kAnnunciators> kAnnunciatorPlaces = {{
    {32, 45},   // 0 USER
    {87, 45},   // 1 GRAD / RAD
    {142, 45},  // 2 SHIFT
    {284, 45},  // 3 PRGM
    {340, 45},  // 4 ALPHA
    {197, 12},  // 5..9 flags 0..4
    {214, 12},
    {231, 12},
    {248, 12},
    {265, 12},
}};

}  // namespace

const KeyPlace& key(int index) {
    return kKeyPlaces.at(size_t(index));
}

// The strip is as wide as the key and ends where the key's top begins.
QRect strip(int index) {
    const KeyPlace& k = kKeyPlaces.at(size_t(index));
    return QRect(k.XO, k.YO - kStripHeight, k.WO, kStripHeight);
}

QRect display() {
    return QRect(25, 33, 360, 40);
}

// Index order is not left to right: flags 5..9 stand between SHIFT and PRGM. Top 74 lies just
// under the display, which ends at 33 + 40 = 73.
QRect annunciator(int index) {
    const auto& a = kAnnunciatorPlaces.at(size_t(index));
    return QRect(a.first, 74, a.second, 12);
}

}  // namespace FaceDesign
