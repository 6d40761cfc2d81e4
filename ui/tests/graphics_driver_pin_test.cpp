// Mesa's driver outlives the X display only when it is pinned: without that, closing the display
// unloads it before exit, and LeakSanitizer cannot name (nor suppress) what the driver kept.
// Each case runs in a process of its own (see CMakeLists.txt): a pin lasts until exit.

#include "ui/tests/graphics_driver_pin.h"

#include <gtest/gtest.h>
#include <link.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <memory>
#include <string_view>

namespace kurno::qt::testing {
namespace {

int countDriver(dl_phdr_info* module, size_t, void* count) {
    const std::string_view name = module->dlpi_name != nullptr ? module->dlpi_name : "";
    if (name.ends_with("_dri.so")) ++*static_cast<int*>(count);
    return 0;
}

bool graphicsDriverLoaded() {
    int count = 0;
    dl_iterate_phdr(countDriver, &count);
    return count > 0;
}

// The driver loads with the first OpenGL context made current on the display.
void drawWithOpenGl() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(context.makeCurrent(&surface));
    context.doneCurrent();
}

struct DriverPinCase {
    const char* name;
    bool pinned;
};

class GraphicsDriverAfterTheDisplayClosesTest : public ::testing::TestWithParam<DriverPinCase> {};

TEST_P(GraphicsDriverAfterTheDisplayClosesTest, StaysLoadedOnlyWhenPinned) {
    int argc = 1;
    char program[] = "graphics_driver_pin_test";
    char* argv[] = {program, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the driver is the X display's";
    drawWithOpenGl();
    ASSERT_TRUE(graphicsDriverLoaded());
    if (GetParam().pinned) keepGraphicsDriversLoadedUntilExit();
    application.reset();
    EXPECT_EQ(graphicsDriverLoaded(), GetParam().pinned);
}

INSTANTIATE_TEST_SUITE_P(Drivers, GraphicsDriverAfterTheDisplayClosesTest,
                         ::testing::Values(DriverPinCase{"Pinned", true}, DriverPinCase{"NotPinned", false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kurno::qt::testing
