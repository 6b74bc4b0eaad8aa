#pragma once

#include <QRgb>
#include <QStringView>

// What column 0 of a grid list shows: nothing, each row's key-face label, or
// its shifted-function label (row k showing calculator key k).
enum class KeyLabels { None, Normal, Shifted };

// The settings a host gives a grid list when it lays it out. Colours are
// 24-bit RGB.
struct GridSettings {
    // The first column and row that clicks and key moves reach.
    int colMin = 0;
    int rowMin = 0;
    QRgb ColorEmpty = 0xFFFFB3;      // positions beyond the last row or column
    QRgb ColorSelected = 0xE79A99;   // the rows of the block
    QRgb ColorRow = 0xE19696;        // the cursor cell
    QRgb ColorNormal = 0xFFFFB3;     // even rows
    QRgb ColorAlternate = 0x000000;  // odd rows
    // The cell editor never opens.
    bool ReadOnly = false;
    // Cut also removes the block's rows; Cut and Copy then take those rows
    // whole, every column, whichever cells of them the block covers.
    bool RowDelete = false;
    KeyLabels bType = KeyLabels::None;

    // The stored form: "N" normal labels, "S" shifted labels, in either case;
    // anything else none.
    static KeyLabels keyLabelsOf(QStringView bType) {
        if (bType.compare(u"N", Qt::CaseInsensitive) == 0) return KeyLabels::Normal;
        if (bType.compare(u"S", Qt::CaseInsensitive) == 0) return KeyLabels::Shifted;
        return KeyLabels::None;
    }
};

// The grid lists of the workbench. The tape's list is read-only and Cut takes
// its rows away; the code list starts at column 1, after the line numbers;
// the key-assignment lists show the keys' labels in their first column.
namespace GridPresets {

inline constexpr GridSettings paperTape{
    .ColorEmpty = 0xFFFF78,
    .ColorSelected = 0xFFC8C8,
    .ColorRow = 0xFF9595,
    .ColorNormal = 0xFFFFB4,
    .ColorAlternate = 0xFFFF78,
    .ReadOnly = true,
    .RowDelete = true,
};

inline constexpr GridSettings programCode{
    .colMin = 1,
    .ColorEmpty = 0xC8C8C8,
    .ColorSelected = 0xE19696,
    .ColorRow = 0xE19696,
    .ColorNormal = 0xFFFFC8,
    .ColorAlternate = 0xFFFFA0,
};

inline constexpr GridSettings keyAssignments(KeyLabels labels) {
    return GridSettings{
        .colMin = 1,
        .ColorEmpty = 0xFFFFB3,
        .ColorSelected = 0xE19696,
        .ColorRow = 0xE19696,
        .ColorNormal = 0xFFFFB3,
        .ColorAlternate = 0xFFFFA0,
        .bType = labels,
    };
}

}  // namespace GridPresets
