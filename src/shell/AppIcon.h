#pragma once

#include <QIcon>
#include <QImage>

#include <array>

// The application's icon, drawn by our own code: the calculator seen from the
// front, its dark body, the grey top section with the green display and a
// block of keys with the gold SHIFT key. Small sizes leave details out so
// that the shape stays readable.
namespace AppIcon {

// The sizes a desktop expects of an application icon, in pixels: the
// installed icon files.
inline constexpr std::array<int, 9> kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
// The sizes of the windows' own icon: those a title bar and a task switcher
// show (at a device pixel ratio of 2 too). Every window hands its icon to the
// window manager, so the large sizes would cost each new window a few
// megabytes and tens of milliseconds; the desktop takes those from the files.
inline constexpr std::array<int, 6> kWindowSizes{16, 22, 24, 32, 48, 64};

// The icon at size × size pixels, on a transparent ground.
QImage picture(int size);

// Every size of kWindowSizes, for the windows' icon.
QIcon icon();

}  // namespace AppIcon
