#pragma once
// The user's keys, clicks and window sizes sent to the settings window through the X server, each
// waited for until the window has handled it.

#include <QSize>
#include <string>

namespace kurno::qt::testing {

// Presses and releases the key (xdotool's name for it) as a user does, and waits until the window
// has had both: the X server delivers a key's press before its release.
bool pressKeyThroughX(const std::string& xKeyName, int qtKey);

// Left click at the middle of a named, visible item, once it stands still.
bool clickThroughX(const char* objectName);

// As a window manager resizes the window; waits until the drawer of the section menu has slid fully
// closed (narrow) or fully open (wide).
bool resizeThroughX(const QSize& size);

}  // namespace kurno::qt::testing
