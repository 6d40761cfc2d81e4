// Native unit tests need a QGuiApplication (images, windows, QML); the platform comes from
// QT_QPA_PLATFORM: offscreen for logic, xcb under xvfb-run for the *OnX11 tests.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ui/tests/graphics_driver_pin.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    kurno::qt::testing::keepGraphicsDriversLoadedUntilExit();
    return result;
}
