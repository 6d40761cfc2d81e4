// Drives libkurno_qt6_ui through its C interface as a browser does: the event loop on the main
// thread, commands from the test thread. The tests share one library instance (Qt allows one
// application per process) and run in this file's order; the shutdown test comes last.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "ui/tests/test_host.h"
#include "ui/tests/x11_window_probe.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;

bool gInitQtLibCreatedApp = false;

TestHost& host() {
    return TestHost::instance();
}

bool hasMessage(const std::vector<LogLine>& logs, const std::string& message) {
    return std::any_of(logs.begin(), logs.end(), [&](const LogLine& l) { return l.message == message; });
}

std::optional<LogLine> findMessage(const std::vector<LogLine>& logs, const std::string& message) {
    const auto found =
        std::find_if(logs.begin(), logs.end(), [&](const LogLine& l) { return l.message == message; });
    if (found == logs.end()) return std::nullopt;
    return *found;
}

void exec(const json& command) {
    host().ui().ExecQtCommand(command.dump().c_str());
}

json prefsCommandOfType(const std::string& type) {
    return {{"receiver", "prefs"}, {"data", {{"type", type}, {"callback_id", "k"}, {"args", {1}}}}};
}

// A marker that the GUI thread has handled everything posted before it.
void drainGuiThread(const std::string& marker) {
    exec(prefsCommandOfType(marker));
    ASSERT_TRUE(host().waitForLogs(
        [&](const auto& logs) { return hasMessage(logs, "Unknown command type: " + marker); }));
}

class UiHost : public ::testing::Test {
protected:
    void SetUp() override { host().clearRecords(); }
};

TEST_F(UiHost, AnnouncesEventLoopOnceAsCompactSortedJson) {
    const std::string notice = R"({"data":{"func_name":"qtEventLoopStarted"},"receiver":"common"})";
    drainGuiThread("after-start");
    // The notice may have come before this test cleared its records: look at the whole history.
    const std::vector<std::string> all = host().history();
    EXPECT_EQ(std::count(all.begin(), all.end(), notice), 1);
    EXPECT_TRUE(gInitQtLibCreatedApp);
    EXPECT_FALSE(host().ui().InitQtLib()) << "a second InitQtLib must not create another application";
}

TEST_F(UiHost, CommandsFromAnotherThreadRunInPostingOrder) {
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
    const Case cases[] = {
        {R"({"receiver":"nobody","data":{"type":"x"}})", "Unknown command receiver: nobody"},
        {"this is not JSON", "Unknown command receiver: "},
        {"[1,2,3]", "Unknown command receiver: "},
        {nullptr, "Unknown command receiver: "},
    };
    for (const Case& c : cases) {
        host().clearRecords();
        host().ui().ExecQtCommand(c.text);
        drainGuiThread("after-receiver-case");
        EXPECT_TRUE(hasMessage(host().logs(), c.warning)) << (c.text ? c.text : "null");
    }
}

TEST_F(UiHost, UnknownCommonCommandIsLoggedAtInfoByNameOnly) {
    exec({{"receiver", "common"},
          {"data", {{"func_name", "qtEventLoopStarted"}, {"args", {"hunter2-secret"}}}}});
    drainGuiThread("after-common");
    const std::optional<LogLine> line =
        findMessage(host().logs(), "Received common command: \"qtEventLoopStarted\"");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->level, QT_LOG_INFO);
    for (const LogLine& l : host().logs())
        EXPECT_EQ(l.message.find("hunter2"), std::string::npos) << l.message;
    EXPECT_TRUE(host().commands().empty()) << "common commands never reach QML or come back";
}

TEST_F(UiHost, LogCategoriesDecideWhatIsForwarded) {
    host().ui().SetLogCategories("default.info=false");
    exec({{"receiver", "common"}, {"data", {{"func_name", "muted"}}}});
    drainGuiThread("after-muted");
    host().ui().SetLogCategories(nullptr);
    exec({{"receiver", "common"}, {"data", {{"func_name", "heard"}}}});
    drainGuiThread("after-heard");
    EXPECT_FALSE(hasMessage(host().logs(), "Received common command: \"muted\""));
    EXPECT_TRUE(hasMessage(host().logs(), "Received common command: \"heard\""));
}

TEST_F(UiHost, ShowSettingsOpensTheLocalisedWindow) {
    exec({{"receiver", "common"},
          {"data",
           {{"func_name", "setLocalizationStrings"},
            {"args", {{{"menu_Additional_settings_settings", "Kurno Settings"}}}}}}});
    host().ui().ShowSettingsFor(0);
    // The header's "settings" key was never sent: looked up, missing, reported at critical level.
    ASSERT_TRUE(host().waitForLogs(
        [](const auto& logs) { return hasMessage(logs, "Localization key not found: settings"); }));
    const std::optional<LogLine> missing = findMessage(host().logs(), "Localization key not found: settings");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->level, QT_LOG_CRITICAL);
    EXPECT_NE(missing->file.find("qt_app_container.cpp"), std::string::npos);
    EXPECT_GT(missing->line, 0);
    EXPECT_FALSE(hasMessage(host().logs(), "Localization key not found: menu_Additional_settings_settings"));

    X11WindowProbe probe;
    ASSERT_TRUE(probe.connected()) << "run under xvfb-run";
    std::optional<unsigned long> window;
    for (int attempt = 0; attempt < 200 && !window; ++attempt) {
        window = probe.findWindow("Kurno Settings");
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(window.has_value()) << "no viewable window titled \"Kurno Settings\"";
}

// Waits until the page area shows the colour (rendering is asynchronous), then keeps the picture.
bool pageShows(const Rgb& colour, const std::string& screenshotPath) {
    X11WindowProbe probe;
    std::optional<Screenshot> last;
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (std::optional<unsigned long> window = probe.findWindow("Kurno Settings")) {
            last = probe.grab(*window);
            if (last && last->width > 600 && last->height > 300 && last->at(600, 300) == colour) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (last) last->savePpm(screenshotPath);
    return last && last->width > 600 && last->at(600, 300) == colour;
}

TEST_F(UiHost, ThemeFromTheHostRepaintsTheSettingsWindow) {
    EXPECT_TRUE(pageShows(Rgb{0xf3, 0xf4, 0xf6}, "settings-light.ppm"));
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"dark"}}}}});
    EXPECT_TRUE(pageShows(Rgb{0x1b, 0x1d, 0x22}, "settings-dark.ppm"));
    exec({{"receiver", "common"}, {"data", {{"func_name", "setUiTheme"}, {"args", {"sepia"}}}}});
    drainGuiThread("after-sepia");
    EXPECT_TRUE(pageShows(Rgb{0x1b, 0x1d, 0x22}, "settings-dark.ppm")) << "an unknown theme changes nothing";
}

TEST_F(UiHost, DestructEndsTheLoopAndLaterCommandsAreDropped) {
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

int main(int argc, char** argv) {
    using kurno::qt::testing::TestHost;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [gtest flags] path/to/libkurno_qt6_ui.so\n", argv[0]);
        return 2;
    }
    TestHost& host = TestHost::instance();
    if (!host.load(argv[1])) return 2;
    host.setUp();
    kurno::qt::testing::gInitQtLibCreatedApp = host.ui().InitQtLib();
    host.ui().InitQmlEngine();

    int testResult = 1;
    std::thread driver([&] {
        testResult = RUN_ALL_TESTS();
        host.finish();
    });
    do {
        host.runLoop();
    } while (host.waitRerunOrFinish());
    driver.join();
    return testResult;
}
