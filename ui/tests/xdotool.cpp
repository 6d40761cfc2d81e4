/*
 * Runs xdotool through the shell and turns a named QML item into the screen point xdotool's
 * arguments take.
 */
#include "ui/tests/xdotool.h"

#include <QQuickItem>
#include <cstdlib>

#include "ui/tests/ui_probe.h"

namespace kurno::qt::testing {

bool runXdotool(const std::string& arguments) {
    // The command line goes to a shell as one string, and only exit status 0 counts as success.
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

std::optional<QPoint> screenCentre(const char* objectName) {
    std::optional<QPoint> centre;
    UiProbe::onGui([&] {
        auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(objectName)));
        if (item && item->isVisible())
            centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    });
    return centre;
}

std::string xdotoolPoint(const QPoint& point) {
    return std::to_string(point.x()) + " " + std::to_string(point.y());
}

}  // namespace kurno::qt::testing
