// A flood of host events reaching the shown window's listeners while the script engine collects its
// garbage at every allocation (QV4_MM_AGGRESSIVE_GC), which this program asks for before the engine
// starts: a script construct that holds a freed object where the collector looks crashes the
// process at its first collection instead of once in a long while. The event loop runs on the
// main thread, the host's commands come from the test thread, as a browser sends them.

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ui/tests/holds_within.h"
#include "ui/tests/test_host.h"
#include "ui/tests/ui_probe.h"

namespace kurno::qt::testing {
namespace {

using nlohmann::json;

// Two listeners the window holds from its start: the profile's sign-in state, and the search
// engines, which ask the host for their lists again on every change whatever its value.
constexpr const char* kStatusEvent = "sync-status-changed";
constexpr const char* kEnginesEvent = "search-engines-changed";
constexpr const char* kEnginesRequest = "\"getSearchEnginesList\"";

size_t enginesRequests(const std::vector<std::string>& commands) {
    return static_cast<size_t>(std::count_if(commands.begin(), commands.end(), [](const std::string& c) {
        return c.find(kEnginesRequest) != std::string::npos;
    }));
}

bool windowShown() {
    bool shown = false;
    UiProbe::onGui([&] {
        const QQuickWindow* window = UiProbe::settingsWindow();
        shown = window && window->isVisible() && window->isExposed();
    });
    return shown;
}

// A value of every kind JSON has, new objects and lists each round. None signs the profile in, so
// the page shown stays as it is and the flood costs only the events themselves.
std::vector<json> everyKind(int round) {
    std::vector<json> values;
    values.push_back({{"k1", round}, {"nested", {{"k2", "v"}}}});
    values.push_back(nullptr);
    values.push_back(json::array({{{"k1", round}}, round}));
    values.push_back("status " + std::to_string(round));
    values.push_back(round);
    values.push_back(round % 2 == 0);
    return values;
}

TEST(HostEventFlood, ValuesOfEveryKindReachTheShownWindowsListenersWhileTheEngineCollectsAtEveryAllocation) {
    host().ui().ShowSettingsFor(0);
    ASSERT_TRUE(UiProbe::waitUntil([] { return UiProbe::settingsWindow() != nullptr; }));
    ASSERT_TRUE(holdsWithin(std::chrono::seconds(60), windowShown)) << "the window did not show";
    host().clearRecords();

    // Every allocation of every event marks the window's whole heap: ten rounds of both events keep
    // the test within seconds, and one collection at the wrong moment is enough to crash.
    constexpr int kRounds = 10;
    size_t sent = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const json& value : everyKind(round)) {
            host().pushEvent(kStatusEvent, json::array({value}));
            host().pushEvent(kEnginesEvent, json::array({value}));
            ++sent;
        }
    }
    EXPECT_TRUE(host().waitForCommands([&](const std::vector<std::string>& commands) {
        return enginesRequests(commands) >= sent;
    })) << "the search engines heard "
        << enginesRequests(host().commands()) << " of " << sent << " events";
    EXPECT_EQ(enginesRequests(host().commands()), sent);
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
    // Read once, when the engine is made.
    setenv("QV4_MM_AGGRESSIVE_GC", "1", 1);
    TestHost& host = TestHost::instance();
    if (!host.load(argv[1])) return 2;
    std::thread browserMain([&host] { host.setUp(); });
    browserMain.join();
    host.ui().InitQtLib();
    host.ui().InitQmlEngine();

    return kurno::qt::testing::runTestsBesideTheLoop(host);
}
