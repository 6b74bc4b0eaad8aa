#pragma once

#include <QRect>
#include <QSize>

#include <array>

// Where the memory viewer's controls stand, from the window's size and three
// measures of the list font. The window keeps a 20-pixel margin all round and
// 10 pixels between controls: on the left the ALPHA field over the stack list
// (five rows high) and the register list, which takes the rest of the height;
// beside the stack the flag list, down to 10 pixels above the mode buttons,
// which stay anchored to the bottom edge; on the right the module button over
// the program tree.
namespace ViewerLayout {

inline constexpr QSize kDesignSize{480, 250};
inline constexpr QSize kMinimumSize{350, 250};
inline constexpr QSize kMaximumSize{32000, 32000};
inline constexpr int kModeButtons = 5;
inline constexpr QSize kModeButtonSize{80, 20};
inline constexpr int kModuleButtonHeight = 20;

// Texts measured in the list font.
inline constexpr char kWideText[] = "000=+###########";
inline constexpr char kFlagText[] = "00= Yes";
inline constexpr char kMinWideText[] = "LSTX=+##########";
inline constexpr char kMinFlagText[] = "00 = Yes";
inline constexpr char kHeightText[] = "0g,";
inline constexpr int kHeightWrap = 100;

struct Measures {
    int wide = 0;        // width of kWideText
    int flagText = 0;    // width of kFlagText, in the bold of a set flag
    int textHeight = 0;  // height of kHeightText wrapped at kHeightWrap
    int listChrome = 0;  // what a list with a scroll bar takes beside a row's text
};

struct Places {
    QRect alpha;
    QRect stack;
    QRect registers;
    QRect flags;
    std::array<QRect, kModeButtons> modes;
    QRect module;
    QRect program;
    int rowHeight = 0;
};

// The places in a window of the given size; modeButtonWidth is the first mode
// button's width before this layout, or what the widest mode caption needs
// where that is more (the flag column is at least as wide). The flag column
// holds the flag text and 20 pixels, or the list's chrome where that is more.
Places place(QSize window, const Measures& m, int modeButtonWidth);

// The smallest size the viewer stores for its next opening: minWide is the
// width of kMinWideText, minFlag that of kMinFlagText.
QSize storedMinimum(int minWide, int minFlag, int textHeight);

}  // namespace ViewerLayout
