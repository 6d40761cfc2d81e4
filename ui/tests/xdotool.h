#pragma once
// The user's mouse and keys arriving through the X server, as xdotool sends them.

#include <QPoint>
#include <optional>
#include <string>

namespace kurno::qt::testing {

// Runs xdotool with the arguments; true when it succeeded.
bool runXdotool(const std::string& arguments);
// A visible item's centre in screen coordinates, where xdotool would click it.
std::optional<QPoint> screenCentre(const char* objectName);
// A screen point as xdotool's arguments take it ("x y").
std::string xdotoolPoint(const QPoint& point);

}  // namespace kurno::qt::testing
