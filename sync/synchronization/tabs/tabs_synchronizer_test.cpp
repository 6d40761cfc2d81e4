/*
 * Drives TabsSynchronizer::performSync against a LocalSyncServer for one device, "device-A". Each
 * test installs a recording logger and the RemoteTabsTracker listener that announceRemoteDevices
 * tells after every run. The tests cover trimming each device to kMaxTabsPerDevice, tabs deleted
 * on their device, own tabs echoed back by the server, unreadable payloads, and pushing the
 * outbox.
 */
#include "sync/synchronization/tabs/tabs_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/store/provider/remote_tabs_provider_impl.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"
#include "testing/host/remote_tabs_listener_recorder.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::repository::tabs::RemoteTabsRepository;
using ::testing::ElementsAre;
using testing::LocalSyncServer;
using testing::ScopedClock;
using testing::SyncDevice;
using testing::tabOf;
using testing::WireItem;

const std::string kPushRequestPath = "/profile_sync_post";

// A server item carrying the tab's JSON, as another device would have pushed it.
WireItem wireTab(const data::entity::Tab& tab) {
    return {tab.uuid(), data::EntityTypeName::TAB, data::adapter::toJsonString(tab)};
}

// Device name and the uuids of its tabs, as the listener was told.
std::vector<std::string> describe(const std::vector<data::entity::RemoteDevice>& devices) {
    std::vector<std::string> lines;
    for (const auto& device : devices) {
        std::string line = device.deviceInfo().deviceVisibleName() + ":";
        for (const auto& tab : device.remoteTabs())
            line += " " + tab.uuid();
        lines.push_back(line);
    }
    return lines;
}

class TabsSynchronizerTest : public ::testing::Test {
protected:
    // The tracker's listener is reached through instance(), not through this fixture, so TearDown
    // must reset it and the logger, or they would outlive the test.
    void SetUp() override {
        client::setLogger(logger);
        RemoteTabsRepository::RemoteTabsTracker::instance().listener = listener;
    }
    void TearDown() override {
        RemoteTabsRepository::RemoteTabsTracker::instance().listener = nullptr;
        client::setLogger(nullptr);
    }

    void serverHas(const std::vector<WireItem>& items) {
        server.state().appendItems(LocalSyncServer::kProfileId, items);
    }

    // Builds count tabs of one device, numbered 0 to count - 1 through tabOf.
    static std::vector<WireItem> tabsOf(const std::string& deviceUuid, int count) {
        std::vector<WireItem> items;
        for (int number = 0; number < count; ++number)
            items.push_back(wireTab(tabOf(deviceUuid, number)));
        return items;
    }

    size_t rowsOf(const std::string& deviceUuid) const {
        return device.db->remoteTabQueries().getTabsByDeviceUuid(deviceUuid).executeAsList().size();
    }

    LocalSyncServer server;
    SyncDevice device{server, "device-A"};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
    std::shared_ptr<::kurno::testing::RemoteTabsListenerRecorder> listener =
        std::make_shared<::kurno::testing::RemoteTabsListenerRecorder>();
};

// A device keeps exactly its 100 newest tabs, also when the clock gives every row of the run the
// same millisecond (then the tabs written last are the newest).
TEST_F(TabsSynchronizerTest, KeepsExactlyTheHundredNewestTabsOfEachDevice) {
    // Each clock case runs on its own fresh server and device, so rows from the first case never
    // reach the second.
    const struct {
        const char* name;
        platform::Time::TimeSource clock;
    } clocks[] = {
        {"a new millisecond per row", nullptr},
        {"one millisecond for every row", [] { return int64_t{1'700'000'000'000}; }},
    };
    for (const auto& each : clocks) {
        SCOPED_TRACE(each.name);
        LocalSyncServer fresh;
        SyncDevice reader(fresh, "device-A");
        ScopedClock clock(each.clock);
        // Device Z gets more than kMaxTabsPerDevice tabs and must be trimmed. Device Y's 3 stay
        // under the cap and must all survive.
        fresh.state().appendItems(LocalSyncServer::kProfileId, tabsOf("device-Z", 150));
        fresh.state().appendItems(LocalSyncServer::kProfileId, tabsOf("device-Y", 3));

        ASSERT_TRUE(reader.tabsSynchronizer()->performSync());

        std::vector<std::string> kept;
        for (const auto& row : reader.db->remoteTabQueries().getAllTabs().executeAsList())
            if (row.deviceUuid() == "device-Z") kept.push_back(row.uuid());
        std::sort(kept.begin(), kept.end());
        // The newest hundred are the last ones appended: numbers 150 - 100 = 50 through 149.
        std::vector<std::string> newest;
        for (int number = 50; number < 150; ++number)
            newest.push_back(tabOf("device-Z", number).uuid());
        std::sort(newest.begin(), newest.end());
        EXPECT_EQ(kept, newest);
        EXPECT_EQ(reader.db->remoteTabQueries().getTabsByDeviceUuid("device-Y").executeAsList().size(), 3u);
        ASSERT_FALSE(listener->updates().empty());
        const auto& devices = listener->updates().back();
        // The final update lists both devices, and the second of them carries Z's trimmed 100
        // tabs.
        ASSERT_EQ(devices.size(), 2u);
        EXPECT_EQ(devices[1].remoteTabs().size(), 100u);
    }
}

TEST_F(TabsSynchronizerTest, TabsClosedOnTheirDeviceDisappearAndTheListenerIsToldAfterEveryRun) {
    ScopedClock clock;
    serverHas(tabsOf("device-Z", 2));
    ASSERT_TRUE(device.tabsSynchronizer()->performSync());

    // The other device closes its first tab; a deletion travels without a payload.
    serverHas({{tabOf("device-Z", 0).uuid(), data::EntityTypeName::TAB, "", true}});
    ASSERT_TRUE(device.tabsSynchronizer()->performSync());
    // Nothing new: the listener still hears the devices.
    ASSERT_TRUE(device.tabsSynchronizer()->performSync());

    // Three runs give three updates. The third equals the second because performSyncActions
    // announces the devices even when the run pulled nothing.
    ASSERT_EQ(listener->updates().size(), 3u);
    EXPECT_THAT(describe(listener->updates()[0]), ElementsAre("Laptop of device-Z: device-Z-t1 device-Z-t0"));
    EXPECT_THAT(describe(listener->updates()[1]), ElementsAre("Laptop of device-Z: device-Z-t1"));
    EXPECT_EQ(listener->updates()[2], listener->updates()[1]);
    EXPECT_THAT(device.remoteTabRows(), ElementsAre("device-Z-t1@device-Z"));
    // The host reads the same devices through the engine's provider.
    data::provider::RemoteTabsProviderImpl provider(*device.remoteTabs());
    EXPECT_EQ(provider.getRemoteDevices(), listener->updates()[2]);
}

// The server sends this device's own tabs back when a push's reply was lost or the whole log is
// pulled again: they are no other device's tabs.
TEST_F(TabsSynchronizerTest, ThisDevicesOwnTabsFromTheServerAreNotTakenForAnotherDevicesTabs) {
    ScopedClock clock;
    // Two of the three items are device-A's own. storeRemoteTabs compares each tab's device with
    // this device's id and skips those two.
    auto items = tabsOf("device-A", 2);
    const auto others = tabsOf("device-Z", 1);
    items.insert(items.end(), others.begin(), others.end());
    serverHas(items);

    ASSERT_TRUE(device.tabsSynchronizer()->performSync());

    EXPECT_THAT(device.remoteTabRows(), ElementsAre("device-Z-t0@device-Z"));
    ASSERT_FALSE(listener->updates().empty());
    EXPECT_THAT(describe(listener->updates().back()), ElementsAre("Laptop of device-Z: device-Z-t0"));
}

// One tab from the server that cannot be read must not be stored as an open tab: it could never
// be shown, and reading it back would fail every later run.
TEST_F(TabsSynchronizerTest, APulledTabThatCannotBeReadIsSkippedWithAWarningThatCarriesNoPayload) {
    ScopedClock clock;
    // "broken" is cut off mid-JSON and "partial" has a uuid and title only. Both fail toTab,
    // leaving the action without an item, so storeRemoteTab warns and skips them.
    serverHas({wireTab(tabOf("device-Z", 0)),
               {"broken", data::EntityTypeName::TAB, "{\"title\":\"Secret-title-55\",\"url\":"},
               {"partial", data::EntityTypeName::TAB, "{\"uuid\":\"partial\",\"title\":\"Secret-title-56\"}"},
               wireTab(tabOf("device-Z", 1))});

    // A second run shows that the skipped items leave nothing behind that makes later runs fail.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(device.tabsSynchronizer()->performSync()) << run;
    }

    EXPECT_THAT(device.remoteTabRows(), ElementsAre("device-Z-t0@device-Z", "device-Z-t1@device-Z"));
    std::vector<std::string> warnings;
    // Warnings are the events above INFO. Exactly two are expected, and no message holds a title,
    // since the warning names only the uuid.
    for (const auto& event : logger->events())
        if (event.level != client::LogLevel::INFO) warnings.push_back(event.message);
    EXPECT_THAT(warnings, ElementsAre("Skipping a pulled tab that cannot be read, uuid = [broken].",
                                      "Skipping a pulled tab that cannot be read, uuid = [partial]."));
    EXPECT_FALSE(logger->anyMessageContains("Secret-title"));
    EXPECT_THAT(describe(listener->updates().back()),
                ElementsAre("Laptop of device-Z: device-Z-t1 device-Z-t0"));
}

TEST_F(TabsSynchronizerTest, PushesOpenTabsWithTheirPayloadAndClosedTabsWithout) {
    ScopedClock clock;
    const auto open = tabOf("device-A", 1);
    // The tab inserted with true is expected on the server as deleted with an empty payload; the
    // one inserted with false carries its JSON.
    device.localTabs()->insert({open}, false);
    device.localTabs()->insert({tabOf("device-A", 2)}, true);

    ASSERT_TRUE(device.tabsSynchronizer()->performSync());

    const auto pushed = server.state().items(LocalSyncServer::kProfileId, data::EntityTypeName::TAB);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].payload, data::adapter::toJsonString(open));
    EXPECT_FALSE(pushed[0].isDeleted);
    EXPECT_EQ(pushed[1].uuid, "device-A-t2");
    EXPECT_EQ(pushed[1].payload, "");
    EXPECT_TRUE(pushed[1].isDeleted);
    // After the push, cleanUpPushedItems removes the rows read for it, leaving the outbox empty.
    EXPECT_TRUE(device.localTabs()->getAll().empty());
    // This device's own tabs are not stored as another device's.
    EXPECT_TRUE(device.remoteTabRows().empty());
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
