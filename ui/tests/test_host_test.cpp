// Drives libkurno_qt6_ui through its C interface as a browser does: the event loop on the main
// thread, commands from the test thread. The tests share one library instance (Qt allows one
// application per process) and run in this file's order; the shutdown test comes last.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ui/tests/artifacts.h"
#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"
#include "ui/tests/x11_window_probe.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;

// Set in main from the first InitQtLib's result, for the first test to check.
bool gInitQtLibCreatedApp = false;
// Taken in main before dlopen, so the settings-window test can report what the library added.
long gResidentKiBBeforeLoad = 0;

using Clock = std::chrono::steady_clock;

// Resident memory of this process, from /proc.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line reads like "VmRSS:   51234 kB": substr(6) drops the label, and stol skips the
        // blanks and stops at " kB", giving 51234. Without the line or the file the result is 0.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Notes the time of the first frame of the first window of the given object name that shows.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QString name) : name_(std::move(name)) {}
    std::atomic<bool> seen{false};
    Clock::time_point at;
    Clock::time_point created;

protected:
    // Installed on the application, so it sees events for every object; the first QQuickWindow
    // with the wanted name seen in any event is hooked once, and created marks that moment, not
    // the window's construction.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (window && !hooked_ && window->objectName() == name_) {
            hooked_ = true;
            created = Clock::now();
            // Only the first swapped frame is timed; at is written before seen is set, so whoever
            // sees seen true finds at already filled.
            connect(window, &QQuickWindow::frameSwapped, this, [this] {
                if (seen) return;
                at = Clock::now();
                seen = true;
            });
        }
        // Every event is passed on; the filter only watches.
        return QObject::eventFilter(watched, event);
    }

private:
    QString name_;
    bool hooked_ = false;
};

// Matches the whole message exactly, not a substring; findMessage below returns the first such
// line.
bool hasMessage(const std::vector<LogLine>& logs, const std::string& message) {
    return std::any_of(logs.begin(), logs.end(), [&](const LogLine& l) { return l.message == message; });
}

std::optional<LogLine> findMessage(const std::vector<LogLine>& logs, const std::string& message) {
    const auto found =
        std::find_if(logs.begin(), logs.end(), [&](const LogLine& l) { return l.message == message; });
    if (found == logs.end()) return std::nullopt;
    return *found;
}

// A prefs command whose type the router does not know, answered with the warning "Unknown command
// type: <type>" that the drain and ordering tests wait for.
json prefsCommandOfType(const std::string& type) {
    return {{"receiver", "prefs"}, {"data", {{"type", type}, {"callback_id", "k"}, {"args", {1}}}}};
}

// A marker that the GUI thread has handled everything posted before it.
void drainGuiThread(const std::string& marker) {
    // Commands run in posting order, so once this marker's warning is logged every command posted
    // before it has been handled.
    exec(prefsCommandOfType(marker));
    ASSERT_TRUE(host().waitForLogs(
        [&](const auto& logs) { return hasMessage(logs, "Unknown command type: " + marker); }));
}

// Milliseconds from just before the trigger; both stay 0 when shown is false.
struct FirstFrame {
    bool shown = false;
    double createdMs = 0;
    double frameMs = 0;
};

// Times from the trigger to the first frame of the window of that object name.
FirstFrame timeFirstFrame(const char* windowName, const std::function<void()>& trigger) {
    // The watch is made and installed on the GUI thread before the trigger runs, so the window's
    // first events cannot be missed.
    FirstFrameWatch* watch = nullptr;
    UiProbe::onGui([&watch, windowName] {
        watch = new FirstFrameWatch(QString::fromLatin1(windowName));
        QCoreApplication::instance()->installEventFilter(watch);
    });
    const Clock::time_point asked = Clock::now();
    trigger();
    FirstFrame result;
    // Whether or not a frame came, the watch is removed and deleted on the GUI thread; the times
    // are read there too, before the delete.
    result.shown = UiProbe::waitUntil([watch] { return watch->seen.load(); });
    UiProbe::onGui([&] {
        using Ms = std::chrono::duration<double, std::milli>;
        if (result.shown) {
            result.createdMs = Ms(watch->created - asked).count();
            result.frameMs = Ms(watch->at - asked).count();
        }
        QCoreApplication::instance()->removeEventFilter(watch);
        delete watch;
    });
    return result;
}

// The floor: a bare Qt Quick window of the settings window's size, made and shown on the GUI thread.
void showBareWindow() {
    // Made on the heap and deleted after its first swapped frame; the queued connection delays
    // deleteLater until the frameSwapped emission has finished.
    auto* bare = new QQuickWindow;
    bare->setObjectName(QStringLiteral("floorWindow"));
    bare->resize(1200, 600);
    bare->show();
    QObject::connect(bare, &QQuickWindow::frameSwapped, bare, &QObject::deleteLater, Qt::QueuedConnection);
}

class UiHost : public ::testing::Test {
protected:
    // Commands and log lines are cleared before each test, so each test sees only its own; history
    // is never cleared.
    void SetUp() override { host().clearRecords(); }
};

TEST_F(UiHost, AnnouncesEventLoopOnceAsCompactSortedJson) {
    const std::string notice = R"({"data":{"func_name":"qtEventLoopStarted"},"receiver":"common"})";
    drainGuiThread("after-start");
    // The notice may have come before this test cleared its records: look at the whole history.
    const std::vector<std::string> all = host().history();
    // Counted over the whole history, so a second announcement at any point before this fails the
    // test.
    EXPECT_EQ(std::count(all.begin(), all.end(), notice), 1);
    EXPECT_TRUE(gInitQtLibCreatedApp);
    // The application already exists, so this call returns false.
    EXPECT_FALSE(host().ui().InitQtLib()) << "a second InitQtLib must not create another application";
}

TEST_F(UiHost, CommandsFromAnotherThreadRunInPostingOrder) {
    // Thirty commands are posted from the test thread; the wait ends at the last one's warning,
    // then all thirty warnings must be present, at warning level, from CmdRouter.qml, in posting
    // order.
    constexpr int kCount = 30;
    for (int i = 0; i < kCount; ++i)
        exec(prefsCommandOfType("order-" + std::to_string(i)));
    ASSERT_TRUE(host().waitForLogs(
        [](const auto& logs) { return hasMessage(logs, "Unknown command type: order-29"); }));
    std::vector<std::string> seen;
    for (const LogLine& line : host().logs()) {
        if (line.message.rfind("Unknown command type: order-", 0) == 0) {
            seen.push_back(line.message);
            EXPECT_EQ(line.level, QT_LOG_WARNING);
            EXPECT_NE(line.file.find("CmdRouter.qml"), std::string::npos) << "the QML router handled it";
        }
    }
    ASSERT_EQ(seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], "Unknown command type: order-" + std::to_string(i));
}

TEST_F(UiHost, CommandsWithoutAKnownReceiverReachTheRouter) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // Text that is not JSON, a JSON array and a null pointer all expect the same warning with an
    // empty receiver name, as an unknown receiver does.
    const Case cases[] = {
        {R"({"receiver":"nobody","data":{"type":"x"}})", "Unknown command receiver: nobody"},
        {"this is not JSON", "Unknown command receiver: "},
        {"[1,2,3]", "Unknown command receiver: "},
        {nullptr, "Unknown command receiver: "},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since all three malformed cases expect the same text and an
        // earlier case's line would otherwise satisfy a later one.
        host().clearRecords();
        host().ui().ExecQtCommand(c.text);
        drainGuiThread("after-receiver-case");
        EXPECT_TRUE(hasMessage(host().logs(), c.warning)) << (c.text ? c.text : "null");
    }
}

TEST_F(UiHost, UnknownCommonCommandIsLoggedAtInfoByNameOnly) {
    // The argument text must never appear in any log line: only the function name is logged.
    exec({{"receiver", "common"},
          {"data", {{"func_name", "qtEventLoopStarted"}, {"args", {"hunter2-secret"}}}}});
    drainGuiThread("after-common");
    const std::optional<LogLine> line =
        findMessage(host().logs(), "Received common command: \"qtEventLoopStarted\"");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->level, QT_LOG_INFO);
    for (const LogLine& l : host().logs())
        EXPECT_EQ(l.message.find("hunter2"), std::string::npos) << l.message;
    // commands() holds what the library sent to the host since SetUp; a common command adds
    // nothing.
    EXPECT_TRUE(host().commands().empty()) << "common commands never reach QML or come back";
}

TEST_F(UiHost, LogCategoriesDecideWhatIsForwarded) {
    // This rule turns off info for the default category, so the next info line must not reach the
    // host; after SetLogCategories(nullptr) the same kind of line is expected again.
    host().ui().SetLogCategories("default.info=false");
    exec({{"receiver", "common"}, {"data", {{"func_name", "muted"}}}});
    // The drain makes sure "muted" is handled while the rule is still in force, before the rules
    // change back.
    drainGuiThread("after-muted");
    host().ui().SetLogCategories(nullptr);
    exec({{"receiver", "common"}, {"data", {{"func_name", "heard"}}}});
    drainGuiThread("after-heard");
    EXPECT_FALSE(hasMessage(host().logs(), "Received common command: \"muted\""));
    EXPECT_TRUE(hasMessage(host().logs(), "Received common command: \"heard\""));
}

TEST_F(UiHost, ShowSettingsOpensTheLocalisedWindow) {
    // Only the title key is sent, so the title is localised while the header's own key stays
    // missing.
    exec({{"receiver", "common"},
          {"data",
           {{"func_name", "setLocalizationStrings"},
            {"args", {{{"menu_Additional_settings_settings", "Kurno Settings"}}}}}}});
    // Timed from ShowSettingsFor to the first frame; the bare window timed next gives a floor
    // under the same load.
    const FirstFrame settings = timeFirstFrame("settingsWindow", [] { host().ui().ShowSettingsFor(0); });
    ASSERT_TRUE(settings.shown) << "no frame of the settings window";
    // Sampled once the first frame has shown, against the figure taken in main before dlopen.
    const long addedKiB = residentKiB() - gResidentKiBBeforeLoad;
    const FirstFrame floor = timeFirstFrame("floorWindow", [] { UiProbe::onGui(showBareWindow); });
    ASSERT_TRUE(floor.shown);
    // Figures for the closing note, not limits: a loaded CI machine makes any bound flaky.
    std::printf(
        "[figure] ShowSettingsFor to first frame of the settings window: %.1f ms (window made after %.1f "
        "ms)\n",
        settings.frameMs, settings.createdMs);
    std::printf("[figure] bare Qt Quick window, show to first frame, same run: %.1f ms; ratio %.1f\n",
                floor.frameMs, settings.frameMs / floor.frameMs);
    std::printf("[figure] resident memory the library added once the window showed: %ld KiB\n", addedKiB);
    // RecordProperty also puts the figures into gtest's XML output.
    RecordProperty("first_frame_ms", std::to_string(settings.frameMs));
    RecordProperty("floor_first_frame_ms", std::to_string(floor.frameMs));
    RecordProperty("added_resident_kib", std::to_string(addedKiB));
    // The header's "settings" key was never sent: looked up, missing, reported at critical level.
    ASSERT_TRUE(host().waitForLogs(
        [](const auto& logs) { return hasMessage(logs, "Localization key not found: settings"); }));
    const std::optional<LogLine> missing = findMessage(host().logs(), "Localization key not found: settings");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->level, QT_LOG_CRITICAL);
    // The file and line come from the log context the library passes to onLog, so the message is
    // traced to the container's source, not to QML.
    EXPECT_NE(missing->file.find("qt_app_container.cpp"), std::string::npos);
    EXPECT_GT(missing->line, 0);
    EXPECT_FALSE(hasMessage(host().logs(), "Localization key not found: menu_Additional_settings_settings"));

    // The title is checked on the X server itself, up to 200 tries 50 ms apart, about 10 seconds.
    X11WindowProbe probe;
    ASSERT_TRUE(probe.connected()) << "run under xvfb-run";
    std::optional<unsigned long> window;
    for (int attempt = 0; attempt < 200 && !window; ++attempt) {
        window = probe.findWindow("Kurno Settings");
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(window.has_value()) << "no viewable window titled \"Kurno Settings\"";
}

// Points of the window that show the page background and the header in every state of this file.
constexpr int kPageX = 700;
constexpr int kPageY = 70;
constexpr int kHeaderX = 600;
constexpr int kHeaderY = 28;

// Waits until the window shows both colours (rendering is asynchronous), then keeps the picture
// as an artifact of the run.
bool windowShows(const Rgb& page, const Rgb& header, const char* screenshotName) {
    X11WindowProbe probe;
    std::optional<Screenshot> last;
    // The size is checked first so at() is only read inside the picture; both points must match in
    // the same grab.
    auto matches = [&] {
        return last && last->width > kPageX && last->height > kPageY && last->at(kPageX, kPageY) == page &&
               last->at(kHeaderX, kHeaderY) == header;
    };
    // Up to 200 grabs 50 ms apart; the last grab is kept even when none matched, so the saved
    // picture shows the window as it was at the timeout.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (std::optional<unsigned long> window = probe.findWindow("Kurno Settings")) {
            last = probe.grab(*window);
            if (matches()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (last) {
        EXPECT_TRUE(savePng(*last, artifactPath(screenshotName)));
    }
    return matches();
}

TEST_F(UiHost, ThemeFromTheHostRepaintsTheSettingsWindow) {
    // base050 for the page, blue900 for the header, in each palette.
    const Rgb lightPage{0xF8, 0xF8, 0xF9};
    const Rgb lightHeader{0x39, 0x82, 0xF7};
    const Rgb darkPage{0x37, 0x37, 0x40};
    const Rgb darkHeader{0x72, 0xA8, 0xE9};
    EXPECT_TRUE(windowShows(lightPage, lightHeader, "settings-light.png"));
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"dark"}}}}});
    EXPECT_TRUE(windowShows(darkPage, darkHeader, "settings-dark.png"));
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"sepia"}}}}});
    // The drain makes sure the sepia command was handled before the dark colours are checked
    // again; otherwise the check could pass before it ran.
    drainGuiThread("after-sepia");
    EXPECT_TRUE(windowShows(darkPage, darkHeader, "settings-dark.png")) << "an unknown theme changes nothing";
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"light"}}}}});
    EXPECT_TRUE(windowShows(lightPage, lightHeader, "settings-light.png"));
}

// Returns once the settings window exists and is exposed. An ASSERT inside a void helper ends only
// the helper, not the calling test.
void showSettingsAndWait() {
    host().ui().ShowSettingsFor(0);
    ASSERT_TRUE(UiProbe::waitUntil([] {
        QQuickWindow* window = UiProbe::settingsWindow();
        return window && window->isExposed();
    }));
}

// As the window's own close button does.
void hideSettingsAndWait() {
    // Closed on the GUI thread; the wait then polls until the window is hidden.
    UiProbe::onGui([] { UiProbe::settingsWindow()->close(); });
    ASSERT_TRUE(UiProbe::waitUntil([] { return !UiProbe::settingsWindow()->isVisible(); }));
}

// The window's size changes once the X server has confirmed it.
bool resizeAndWait(int width) {
    // narrowMode is expected true at 920 and below, false above; both it and the content width
    // must have caught up before the resize counts as done.
    if (!UiProbe::writeWindow("width", width)) return false;
    return UiProbe::waitUntil([width]() -> bool {
        const QQuickWindow* window = UiProbe::settingsWindow();
        return window->property("narrowMode").toBool() == (width <= 920) &&
               static_cast<int>(window->contentItem()->width()) == width;
    });
}

// Exact comparison: a position between 0 (closed) and 1 (open), as while the drawer moves, keeps
// the wait going.
bool drawerAt(double position) {
    return UiProbe::waitUntil(
        [position] { return UiProbe::find("menuDrawer")->property("position").toDouble() == position; });
}

void navigate(const std::string& path) {
    // Sent to the settings receiver as a functionCall; the drain then waits until the router has
    // handled it.
    exec({{"receiver", "settings"},
          {"data", {{"type", "functionCall"}, {"func_name", "navigateTo"}, {"args", {path}}}}});
    drainGuiThread("after-navigate");
}

bool menuSelects(const char* flag) {
    return UiProbe::read("settingsMenu", flag).toBool();
}

TEST_F(UiHost, FirstShowPlacesTheWindowAndASecondShowDoesNotMoveIt) {
    showSettingsAndWait();
    const QRect first = UiProbe::windowGeometry();
    EXPECT_EQ(first, QRect(100, 100, 1200, 600));
    EXPECT_EQ(UiProbe::readWindow("minimumWidth").toInt(), 600);
    EXPECT_EQ(UiProbe::readWindow("minimumHeight").toInt(), 500);

    ASSERT_TRUE(UiProbe::writeWindow("x", 300));
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::settingsWindow()->x() == 300; }));
    showSettingsAndWait();
    drainGuiThread("after-second-show");
    EXPECT_EQ(UiProbe::windowGeometry().topLeft(), QPoint(300, 100)) << "a visible window only activates";
}

TEST_F(UiHost, ShowCentresTheWindowOnItsTransientParent) {
    hideSettingsAndWait();
    X11WindowProbe x11;
    ASSERT_TRUE(x11.connected());
    // A bare X window made by the test stands for the browser; its id goes to the container as a
    // hex string.
    const unsigned long browser = x11.createWindow(100, 100, 1400, 900);
    std::ostringstream hex;
    hex << std::hex << browser;
    ASSERT_TRUE(
        UiProbe::callContainer("setParentForWindow", "settingsWindow", QString::fromStdString(hex.str())));
    showSettingsAndWait();
    // The browser's frame as the window tools read it: left 100 - 10, width 1400 + 21; top 100,
    // height 900 + 2 (no window manager under Xvfb).
    const double expectedX = 90 + 1421 / 2.0 - 600;
    const double expectedY = 100 + 902 / 2.0 - 300;
    const QRect placed = UiProbe::windowGeometry();
    EXPECT_NEAR(placed.x(), expectedX, 1.0);
    EXPECT_NEAR(placed.y(), expectedY, 1.0);

    hideSettingsAndWait();
    // The parent is removed before its X window is destroyed; the next show then falls back to
    // 100, 100.
    ASSERT_TRUE(
        UiProbe::callContainer("removeParentForWindow", "settingsWindow", QString::fromStdString(hex.str())));
    x11.destroyWindow(browser);
    showSettingsAndWait();
    EXPECT_EQ(UiProbe::windowGeometry().topLeft(), QPoint(100, 100)) << "without a parent: at 100, 100";
}

TEST_F(UiHost, NarrowModeFrom920DownClosesTheMenuAndShowsItsButton) {
    struct Case {
        int width;
        bool narrow;
    };
    // 920 and 921 sit on both sides of the threshold; 600 is the window's minimum width and 1200
    // its first width.
    for (const Case c : {Case{920, true}, Case{921, false}, Case{600, true}, Case{1200, false}}) {
        ASSERT_TRUE(resizeAndWait(c.width)) << c.width;
        EXPECT_EQ(UiProbe::readWindow("narrowMode").toBool(), c.narrow) << c.width;
        EXPECT_EQ(UiProbe::read("menuButton", "visible").toBool(), c.narrow) << c.width;
        EXPECT_TRUE(drawerAt(c.narrow ? 0.0 : 1.0)) << "drawer at width " << c.width;
    }
    // In narrow mode the menu button opens the drawer, and a menu click closes it again.
    ASSERT_TRUE(resizeAndWait(800));
    ASSERT_TRUE(drawerAt(0.0));
    ASSERT_TRUE(UiProbe::click("menuButton"));
    EXPECT_TRUE(drawerAt(1.0));
    // Picking an entry in narrow mode selects its section and closes the drawer; widening back to
    // 1200 opens the drawer again.
    ASSERT_TRUE(UiProbe::click("downloadsEntry"));
    EXPECT_TRUE(menuSelects("downloads"));
    EXPECT_TRUE(drawerAt(0.0));
    ASSERT_TRUE(resizeAndWait(1200));
    EXPECT_TRUE(drawerAt(1.0));
}

TEST_F(UiHost, NavigateToSelectsTheSectionOfItsTarget) {
    struct Case {
        const char* path;
        const char* flag;     // the menu entry selected afterwards
        const char* section;  // the section shown, or the page the section opens
    };
    // The cases run in order and state carries over: "nowhere" expects the same passcode section
    // as the case before it, so reordering the cases changes what is tested.
    const Case cases[] = {
        {"passwords", "autofill", "passwordPage"},
        {"home", "profile", "profileSection"},
        {"passcodeBeenReset", "passcode", "passcodeSection"},
        {"nowhere", "passcode", "passcodeSection"},
        {"enterKeyPhrase", "passcode", "passcodeSection"},
    };
    for (const Case& c : cases) {
        navigate(c.path);
        EXPECT_TRUE(menuSelects(c.flag)) << c.path;
        EXPECT_TRUE(UiProbe::waitUntil([&] { return UiProbe::read(c.section, "visible").toBool(); }))
            << c.path;
    }
    // Checked only after the last case, so the reset dialog must still be open after the later
    // targets.
    EXPECT_TRUE(UiProbe::read("passcodeResetDialog", "opened").toBool());
}

TEST_F(UiHost, HidingClosesDialogsAndReturnsHome) {
    // Opens the reset dialog, then hides the window: hiding must close it and select profile
    // again, and the next show must not bring it back.
    navigate("passcodeBeenReset");
    ASSERT_TRUE(
        UiProbe::waitUntil([] { return UiProbe::find("passcodeResetDialog")->property("opened").toBool(); }));
    hideSettingsAndWait();
    EXPECT_TRUE(UiProbe::waitUntil(
        [] { return !UiProbe::find("passcodeResetDialog")->property("visible").toBool(); }));
    EXPECT_TRUE(menuSelects("profile"));
    showSettingsAndWait();
    EXPECT_FALSE(UiProbe::read("passcodeResetDialog", "visible").toBool());
}

TEST_F(UiHost, NotificationsFromTheHostShowInTheNotice) {
    // An unknown notification type must leave the notice hidden; a known one shows it with the
    // domain at the end of its text.
    host().pushNotification("somethingElse", "x");
    drainGuiThread("after-unknown-notification");
    EXPECT_FALSE(UiProbe::read("notice", "visible").toBool());
    host().pushNotification("duplicatePasswordsFound", "example.org");
    drainGuiThread("after-notification");
    EXPECT_TRUE(UiProbe::read("notice", "visible").toBool());
    const QString text = UiProbe::read("notificationText", "text").toString();
    EXPECT_TRUE(text.endsWith("from the domain example.org.")) << text.toStdString();
    ASSERT_TRUE(UiProbe::click("notificationClose"));
    EXPECT_FALSE(UiProbe::read("notice", "visible").toBool());
}

TEST_F(UiHost, SiteNamesInNoticesStayPlainText) {
    // A domain is the web's text: markup in it must show as typed, and an image tag must not load.
    const std::string domain = "<img src=\"http://127.0.0.1:9/x.png\"><b>bold</b>.example";
    host().pushNotification("duplicatePasswordsFound", domain);
    drainGuiThread("after-markup-notification");
    const QString text = UiProbe::read("notificationText", "text").toString();
    // The whole domain must appear unchanged within the shown text, markup included.
    EXPECT_TRUE(text.contains(QString::fromStdString(domain))) << text.toStdString();
    EXPECT_EQ(UiProbe::read("notificationText", "textFormat").toInt(), 0) << "Text.PlainText";
    // Closed without asserting on the click's result, so later tests start with the notice hidden
    // either way.
    UiProbe::click("notificationClose");
}

TEST_F(UiHost, LockLayerTakesEveryClickUntilTheHostUnlocks) {
    navigate("home");
    navigate("passcodeBeenReset");
    ASSERT_TRUE(
        UiProbe::waitUntil([] { return UiProbe::find("passcodeResetDialog")->property("opened").toBool(); }));
    // Lock is sent while the reset dialog is open, to check that locking closes it and the drawer.
    exec({{"receiver", "passcode"},
          {"data", {{"type", "functionCall"}, {"func_name", "lock"}, {"args", json::array()}}}});
    drainGuiThread("after-lock");
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::find("lockLayer")->property("opened").toBool(); }));
    EXPECT_TRUE(UiProbe::readWindow("lockedMode").toBool());
    EXPECT_FALSE(UiProbe::read("passcodeResetDialog", "visible").toBool())
        << "locking the app closes dialogs";
    EXPECT_TRUE(drawerAt(0.0)) << "the menu closes under the lock";

    // The menu button is there under the layer, but the layer takes the click.
    ASSERT_TRUE(resizeAndWait(800));
    ASSERT_TRUE(UiProbe::click("menuButton"));
    drainGuiThread("after-locked-click");
    // Read once after the drain, without waiting: a drawer still at 0 shows the click was ignored.
    EXPECT_EQ(UiProbe::find("menuDrawer")->property("position").toDouble(), 0.0)
        << "a locked window ignores the click";

    exec({{"receiver", "passcode"},
          {"data", {{"type", "functionCall"}, {"func_name", "unlock"}, {"args", json::array()}}}});
    drainGuiThread("after-unlock");
    ASSERT_TRUE(UiProbe::waitUntil([] { return !UiProbe::find("lockLayer")->property("visible").toBool(); }));
    EXPECT_FALSE(UiProbe::readWindow("lockedMode").toBool());
    ASSERT_TRUE(UiProbe::click("menuButton"));
    EXPECT_TRUE(drawerAt(1.0)) << "unlocked, the same click opens the menu";
    // Back to 1200 so the wide layout is restored for later tests.
    ASSERT_TRUE(resizeAndWait(1200));
}

TEST_F(UiHost, DestructEndsTheLoopAndLaterCommandsAreDropped) {
    // The first shutdown: the main thread's loop returns once, with code 0.
    host().ui().DestructQtLib();
    int exitCode = -1;
    ASSERT_TRUE(host().waitForLoopExits(1, exitCode));
    EXPECT_EQ(exitCode, 0);

    // Posted after the shutdown: the loop runs once more to show they are dropped, not just unrun.
    exec(prefsCommandOfType("after-destruct"));
    exec({{"receiver", "common"}, {"data", {{"func_name", "after-destruct"}}}});
    host().ui().DestructQtLib();
    host().requestLoopRerun();
    ASSERT_TRUE(host().waitForLoopExits(2, exitCode));
    EXPECT_EQ(exitCode, 0);
    for (const LogLine& l : host().logs())
        EXPECT_EQ(l.message.find("after-destruct"), std::string::npos) << l.message;
    EXPECT_TRUE(host().commands().empty());
}

}  // namespace

}  // namespace kurno::qt::testing

// InitGoogleTest takes gtest's own flags out of argv first, so argv[1] is the library path
// whatever flags were given.
int main(int argc, char** argv) {
    using kurno::qt::testing::TestHost;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [gtest flags] path/to/libkurno_qt6_ui.so\n", argv[0]);
        // Exit code 2 for a usage or load failure, apart from the tests' own result.
        return 2;
    }
    // Sampled before dlopen, so the later difference covers the library's whole load.
    kurno::qt::testing::gResidentKiBBeforeLoad = kurno::qt::testing::residentKiB();
    TestHost& host = TestHost::instance();
    if (!host.load(argv[1])) return 2;
    // A browser loads the library and makes the set-up calls on its main thread, then hands the
    // user interface a thread of its own: here the set-up runs on a thread that ends before the
    // GUI thread starts the application.
    std::thread browserMain([&host] { host.setUp(); });
    browserMain.join();
    // The fixtures are set before InitQtLib, so preference requests made during start-up already
    // find their answers.
    host.configure([](kurno::qt::testing::HostFixtures& fixtures) {
        fixtures.setPreference("kurno.passcode.app_lock_area", true);
        fixtures.setPreference("kurno.passcode.profile_lock_area", false);
    });
    // InitQtLib and InitQmlEngine run on this thread, which then runs the loop in
    // runTestsBesideTheLoop; the set-up thread above has already ended.
    kurno::qt::testing::gInitQtLibCreatedApp = host.ui().InitQtLib();
    host.ui().InitQmlEngine();

    return kurno::qt::testing::runTestsBesideTheLoop(host);
}
