/*
 * Sends keys, clicks and resizes to the settings window through the X server with xdotool, then
 * waits through UiProbe until Qt shows their effect. A temporary event filter counts key releases;
 * a click waits until the item's screen position stops changing; a resize waits for the new size
 * and for the drawer to finish sliding. Each call returns false when xdotool fails or the wait
 * does not come true.
 */
#include "ui/tests/x_window_input.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPoint>
#include <QQuickWindow>
#include <atomic>
#include <optional>

#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/xdotool.h"

namespace kurno::qt::testing {

namespace {

constexpr const char* kTitle = "Kurno Settings";

// Counts the releases of one key that the settings window receives.
class KeyReleases : public QObject {
public:
    explicit KeyReleases(int key) : key_(key) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Never consumes the event; only releases of key_ are counted, and the atomic count can be
        // read from a thread other than the one delivering events.
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == key_) ++count;
        return false;
    }
    std::atomic<int> count{0};

private:
    int key_;
};

// An exact comparison: the wait ends only when the drawer's position reaches exactly the given end
// value.
bool drawerAt(double position) {
    return UiProbe::waitUntil(
        [position] { return UiProbe::read("menuDrawer", "position").toDouble() == position; });
}

}  // namespace

bool pressKeyThroughX(const std::string& xKeyName, int qtKey) {
    KeyReleases* releases = nullptr;
    UiProbe::onGui([&] {
        // Created and installed on the GUI thread, where the window's events are delivered.
        releases = new KeyReleases(qtKey);
        UiProbe::settingsWindow()->installEventFilter(releases);
    });
    const bool handled =
        runXdotool("key " + xKeyName) && UiProbe::waitUntil([releases] { return releases->count > 0; });
    // Deleted on the GUI thread as well; Qt drops a destroyed object from the window's event
    // filters.
    UiProbe::onGui([releases] { delete releases; });
    return handled;
}

bool clickThroughX(const char* objectName) {
    std::optional<QPoint> last;
    // Ends when two probes in a row give the same centre, so a sliding item is not clicked, and a
    // missing item never counts as still.
    const bool still = UiProbe::waitUntil([&] {
        const std::optional<QPoint> now = screenCentre(objectName);
        const bool same = now && now == last;
        last = now;
        return same;
    });
    // last holds a value whenever still is true.
    return still && runXdotool("mousemove " + xdotoolPoint(*last) + " click 1");
}

bool resizeThroughX(const QSize& size) {
    X11WindowProbe x11;
    const std::optional<unsigned long> window = x11.findWindow(kTitle);
    if (!window) return false;
    if (!runXdotool("windowsize " + std::to_string(*window) + " " + std::to_string(size.width()) + " " +
                    std::to_string(size.height())))
        return false;
    return UiProbe::waitUntil([size] { return UiProbe::settingsWindow()->size() == size; }) &&
           drawerAt(size.width() <= 920 ? 0.0 : 1.0);
}

}  // namespace kurno::qt::testing
