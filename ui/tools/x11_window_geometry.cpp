/*
 * Reads a foreign X11 window's position and size straight from the X server over Qt's own
 * connection, then widens the client rectangle by the window manager's frame extents. Each xcb
 * reply is heap memory wrapped in a unique_ptr that frees it, so every early return releases what
 * was fetched. A failed request gives no result. Missing frame extents are the exception: they
 * give zero margins and a frame equal to the client.
 */
#include "ui/tools/x11_window_geometry.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kurno::qt {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

xcb_connection_t* qtConnection() {
    // This is null without a QGuiApplication or when it runs on another platform than X11, for
    // example Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QMargins frameExtents(xcb_connection_t* connection, xcb_window_t window) {
    const char name[] = "_NET_FRAME_EXTENTS";
    // only_if_exists is 1, so the server never creates the atom; if it was never defined, the
    // reply holds XCB_ATOM_NONE and there are no extents.
    auto atom = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return {};
    auto property = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16) return {};
    const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    // left, right, top, bottom
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                    static_cast<int>(extents[3]));
}

}  // namespace

std::optional<NativeWindowGeometry> x11WindowGeometry(uintptr_t windowId) {
    xcb_connection_t* connection = qtConnection();
    if (!connection || windowId == 0) return std::nullopt;
    const auto window = static_cast<xcb_window_t>(windowId);
    auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) return std::nullopt;
    auto origin = reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!origin) return std::nullopt;
    const QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // Example: a client at (100,50) sized 800x600, with extents left 2, right 2, top 30 and bottom
    // 2, gives a frame at (98,20) sized 804x632.
    return NativeWindowGeometry{client.marginsAdded(frameExtents(connection, window)), client};
}

}  // namespace kurno::qt
