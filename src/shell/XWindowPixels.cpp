/*
 * Asks the X server for the window's size, then for its corner, and falls back to Qt's scaled
 * geometry when either reply is missing.
 */
#include "shell/XWindowPixels.h"

#include "shell/DevicePlaces.h"

#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace XWindowPixels {

QRect of(const QWindow& window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // winId() would make the native window of one not made yet.
    if (c && window.handle()) {
        // xcb hands out replies made with malloc, so they are released with free, not delete.
        struct Free {
            void operator()(void* reply) const { std::free(reply); }
        };
        const auto id = xcb_window_t(window.winId());
        const std::unique_ptr<xcb_get_geometry_reply_t, Free> size(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        if (size) {
            // The x and y of the geometry reply are relative to the parent, often a window
            // manager's frame, so the window's origin 0, 0 is translated to the root instead.
            const std::unique_ptr<xcb_translate_coordinates_reply_t, Free> corner(
                xcb_translate_coordinates_reply(
                    c, xcb_translate_coordinates(c, id, size->root, 0, 0), nullptr));
            if (corner) return {corner->dst_x, corner->dst_y, size->width, size->height};
        }
    }
#endif
    return DevicePlaces::scaledWindow(window);
}

}  // namespace XWindowPixels
