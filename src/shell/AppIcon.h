#pragma once

#include <QIcon>
#include <QImage>

#include <array>

// The application's icon, drawn by our own code: the calculator seen from the
// front, its dark body, the grey top section with the green display and a
// block of keys with the gold SHIFT key. Small sizes leave details out so
// that the shape stays readable.
namespace AppIcon {

// The sizes a desktop expects of an application icon, in pixels.
inline constexpr std::array<int, 9> kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

// The icon at size × size pixels, on a transparent ground.
QImage picture(int size);

// Every size of kSizes, for the windows' icon.
QIcon icon();

}  // namespace AppIcon
