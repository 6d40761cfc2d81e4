#pragma once
// Geometry of a native X11 window that belongs to another toolkit. Qt 6.4's wrappers for foreign
// windows (QWindow::fromWinId) report an empty geometry on X11, so the server is asked directly.

#include <QRect>
#include <cstdint>
#include <optional>

namespace kurno::qt {

struct NativeWindowGeometry {
    QRect frame;   // including the window manager's decorations (_NET_FRAME_EXTENTS)
    QRect client;  // in root-window coordinates
};

// Empty when the application does not run on X11 or the id names no window.
std::optional<NativeWindowGeometry> x11WindowGeometry(uintptr_t windowId);

}  // namespace kurno::qt
