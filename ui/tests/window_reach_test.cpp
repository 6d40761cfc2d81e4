// What a user can reach in the settings window at the sizes it allows, with the mouse and the wheel
// arriving through the X server. Runs after the other tests of this program, on the window they leave.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <optional>
#include <string>

#include "ui/tests/artifacts.h"
#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"
#include "ui/tests/xdotool.h"

namespace kurno::qt::testing {
namespace {

// The least size the window allows, and the size it starts at.
constexpr QSize kLeast{600, 500};
constexpr QSize kStart{1200, 600};

void showSettings() {
    host().ui().ShowSettingsFor(0);
    ASSERT_TRUE(UiProbe::waitUntil([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        return window && window->isExposed();
    }));
}

bool resize(const QSize& size) {
    return UiProbe::writeWindow("width", size.width()) && UiProbe::writeWindow("height", size.height()) &&
           UiProbe::waitUntil([size] { return UiProbe::settingsWindow()->size() == size; });
}

// True while the whole item lies inside the window, where the user can point at it.
bool insideWindow(const char* objectName) {
    bool inside = false;
    UiProbe::onGui([&] {
        QQuickWindow* window = UiProbe::settingsWindow();
        auto* item = qobject_cast<QQuickItem*>(UiProbe::find(QString::fromLatin1(objectName)));
        if (!window || !item || !item->isVisible()) return;
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        inside = scene.top() >= 0 && scene.bottom() <= window->height();
    });
    return inside;
}

class WindowReach : public ::testing::Test {
protected:
    void SetUp() override { host().clearRecords(); }
    void TearDown() override { EXPECT_TRUE(resize(kStart)); }
};

// Not narrow at this width, so the drawer stays open beside the page.
TEST_F(WindowReach, MenuDrawerScrollsToItsLastEntryAtTheLeastHeight) {
    showSettings();
    ASSERT_TRUE(resize(QSize(kStart.width(), kLeast.height())));
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::read("menuDrawer", "position").toDouble() == 1.0; }));
    ASSERT_FALSE(insideWindow("aboutEntry")) << "the menu is taller than the window at this height";

    const std::optional<QPoint> menu = screenCentre("profileEntry");
    ASSERT_TRUE(menu.has_value());
    ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*menu) + " click --repeat 12 5"));
    EXPECT_TRUE(UiProbe::waitUntil([] { return insideWindow("aboutEntry"); }))
        << "the wheel scrolls the menu";
    // Kept for CI: the menu scrolled to its end at the least height.
    X11WindowProbe x11;
    const std::optional<unsigned long> window = x11.findWindow("Kurno Settings");
    const std::optional<Screenshot> shot = window ? x11.grab(*window) : std::nullopt;
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(savePng(*shot, artifactPath("menu-drawer-least-height.png")));

    const std::optional<QPoint> about = screenCentre("aboutEntry");
    ASSERT_TRUE(about.has_value());
    ASSERT_TRUE(runXdotool("mousemove " + xdotoolPoint(*about) + " click 1"));
    EXPECT_TRUE(UiProbe::waitUntil([] { return UiProbe::read("settingsMenu", "about").toBool(); }));
    EXPECT_TRUE(UiProbe::waitUntil([] { return UiProbe::read("aboutSection", "visible").toBool(); }));
    UiProbe::onGui([] { UiProbe::find(QStringLiteral("profileEntry"))->setProperty("checked", true); });
}

}  // namespace
}  // namespace kurno::qt::testing
