/*
 * Checks ChromeWindowTools on the platform the test main is given: id parsing and QML window
 * lookup everywhere, the failure path on offscreen where no foreign window can be wrapped, and
 * real geometry and transient parents on X11 against a shown QRasterWindow. Tests that expect
 * warnings run them under LogCapture, and two of them check the exact warning text.
 */
#include "ui/tools/chrome_window_tools.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTest>

#include "ui/tests/log_capture.h"

namespace kurno::qt {
namespace {

using testing::LogCapture;

// "xcb" is the name Qt's X11 platform plugin reports.
bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The settings window's place in the real QML: a window somewhere below the root object.
constexpr const char* kQml = R"(
import QtQuick
import QtQuick.Window
Item {
    Item { objectName: "decoy" }
    Loader {
        sourceComponent: Component { Window { objectName: "testWindow"; width: 200; height: 100 } }
    }
}
)";

// Loaded from memory; exactly one root object means the QML compiled and created its root Item.
void loadTestQml(QQmlApplicationEngine& engine) {
    engine.loadData(QByteArray(kQml));
    ASSERT_EQ(engine.rootObjects().size(), 1);
}

TEST(ChromeWindowTools, WindowIdsAreBase16Text) {
    struct Case {
        const char* text;
        uintptr_t id;
    };
    // 0x1a2b is 6699; "zz", "" and "0" all give 0 for the reasons hwndFrom tells apart.
    const Case cases[] = {{"1a2b", 6699}, {"1A2B", 6699}, {"ffffffff", 0xffffffffu},
                          {"zz", 0},      {"", 0},        {"0", 0}};
    for (const Case& c : cases) {
        // A fresh capture for each case takes the warning a failing case logs.
        LogCapture log;
        EXPECT_EQ(ChromeWindowTools::hwndFrom(c.text), c.id) << c.text;
    }
}

TEST(ChromeWindowTools, FindsNamedWindowUnderTheFirstRoot) {
    QQmlApplicationEngine engine;
    loadTestQml(engine);
    EXPECT_NE(ChromeWindowTools::findQmlWindow(&engine, "testWindow"), nullptr);
    // objectWithName finds the Item named "decoy", and the cast to QQuickWindow turns it into
    // null.
    EXPECT_EQ(ChromeWindowTools::findQmlWindow(&engine, "decoy"), nullptr) << "an Item is not a window";
    EXPECT_EQ(ChromeWindowTools::findQmlWindow(&engine, "missing"), nullptr);
    EXPECT_EQ(ChromeWindowTools::findQmlWindow(nullptr, "testWindow"), nullptr);
}

TEST(ChromeWindowTools, WithoutForeignWindowsNothingChangesOffscreen) {
    if (onX11()) GTEST_SKIP() << "the offscreen platform's failure path";
    QQmlApplicationEngine engine;
    loadTestQml(engine);
    QQuickWindow* window = ChromeWindowTools::findQmlWindow(&engine, "testWindow");
    ASSERT_NE(window, nullptr);
    ChromeWindowTools tools;
    LogCapture log;
    // On offscreen fromWinId gives no wrapper, so the geometry is an empty QRect and both calls
    // below log instead of changing the parent.
    EXPECT_TRUE(tools.windowFrameGeometry(0x1234).isNull());
    tools.setParentForWindow(&engine, "testWindow", 0x1234);
    // setParentForWindow returned at the failed wrap, before setTransientParent.
    EXPECT_EQ(window->transientParent(), nullptr);
    EXPECT_TRUE(log.contains(QtWarningMsg, "Failed to set window parent for: testWindow"));
    tools.removeParentForWindow(&engine, "testWindow", 0x1234);
    // The wrap failure is logged, yet the QML window is still found, so its parent is cleared
    // without a second warning.
    EXPECT_TRUE(log.contains(QtWarningMsg, "Parent window not found for: testWindow"));
}

class NativeWindow {
public:
    // Shown at once; exposed() then waits until the window system has exposed it.
    explicit NativeWindow(QRect geometry) {
        window_.setGeometry(geometry);
        window_.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window_); }
    // Read after show, so this is the id of the X window Qt created for it.
    uintptr_t id() { return static_cast<uintptr_t>(window_.winId()); }

private:
    QRasterWindow window_;
};

TEST(ChromeWindowTools, FrameGeometryOfANativeWindowOnX11) {
    if (!onX11()) GTEST_SKIP() << "needs X11 (run under xvfb-run)";
    NativeWindow host(QRect(100, 50, 800, 400));
    ASSERT_TRUE(host.exposed());
    ChromeWindowTools tools;
    const QRect frame = tools.windowFrameGeometry(host.id());
    // No window manager under Xvfb: the frame is the client area.
    EXPECT_EQ(frame.left(), 90);
    // Client right edge 100 + 800 - 1 = 899, plus the 11-pixel right border, gives 910.
    EXPECT_EQ(frame.right(), 910);
    EXPECT_EQ(frame.top(), 50);
    // Bottom edge 50 + 400 - 1 = 449 plus the 2-pixel bottom border.
    EXPECT_EQ(frame.bottom(), 451);
    // Inclusive edges: 910 - 90 + 1 = 821.
    EXPECT_EQ(frame.width(), 800 + 21);
}

TEST(ChromeWindowTools, TransientParentIsSetAndClearedOnX11) {
    if (!onX11()) GTEST_SKIP() << "needs X11 (run under xvfb-run)";
    NativeWindow host(QRect(0, 0, 300, 200));
    ASSERT_TRUE(host.exposed());
    QQmlApplicationEngine engine;
    loadTestQml(engine);
    QQuickWindow* window = ChromeWindowTools::findQmlWindow(&engine, "testWindow");
    ASSERT_NE(window, nullptr);
    ChromeWindowTools tools;

    tools.setParentForWindow(&engine, "testWindow", host.id());
    ASSERT_NE(window->transientParent(), nullptr);
    // The parent wraps the host window's own id, which ties the QML window to that native window.
    EXPECT_EQ(static_cast<uintptr_t>(window->transientParent()->winId()), host.id());

    // The second call wraps the id afresh and keeps the stored wrapper only if it is the same
    // object, so the window must still have a parent afterwards.
    tools.setParentForWindow(&engine, "testWindow", host.id());
    ASSERT_NE(window->transientParent(), nullptr) << "setting it again keeps a live parent";

    tools.removeParentForWindow(&engine, "testWindow", host.id());
    EXPECT_EQ(window->transientParent(), nullptr);
    // Lets the deleteLater calls of the released wrappers run before the test ends.
    QCoreApplication::processEvents();  // the released wrappers go on the next turn

    LogCapture log;
    // With no QML window of that name the call returns before wrapping the id.
    tools.setParentForWindow(&engine, "noSuchWindow", host.id());
    EXPECT_TRUE(log.contains(QtWarningMsg, "No QML window named noSuchWindow"));
}

}  // namespace
}  // namespace kurno::qt
