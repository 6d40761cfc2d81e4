// Two devices of one profile, each with its own encrypted store and host, exchange history, open
// tabs, settings and both permission lists through the reference server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/store/provider/remote_tabs_provider_impl.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::settings::FontSize;
using data::settings::SettingKey;
using testing::allSynchronizerKinds;
using ::testing::ElementsAre;
using testing::historyEntry;
using testing::LocalSyncServer;
using testing::ScopedClock;
using testing::SyncDevice;
using testing::tabOf;
using ::testing::UnorderedElementsAre;

template <class Item, class Key>
std::vector<std::string> keysOf(const std::vector<Item>& items, Key key) {
    std::vector<std::string> keys;
    for (const auto& item : items)
        keys.push_back(key(item));
    return keys;
}

std::vector<std::string> historyOf(const SyncDevice& device) {
    return keysOf(device.data.history, [](const auto& entry) { return entry.uuid(); });
}
std::vector<std::string> popupSitesOf(const SyncDevice& device) {
    return keysOf(device.data.allowedPopupWebsites, [](const auto& site) { return site.host(); });
}
std::vector<std::string> httpSitesOf(const SyncDevice& device) {
    return keysOf(device.data.allowedHttpWebsites, [](const auto& site) { return site.host(); });
}

// The other devices' open tabs as the host reads them: "name: tab uuids".
std::vector<std::string> remoteTabsSeenBy(const SyncDevice& device) {
    data::provider::RemoteTabsProviderImpl provider(*device.remoteTabs());
    std::vector<std::string> lines;
    for (const auto& remote : provider.getRemoteDevices()) {
        std::string line = remote.deviceInfo().deviceVisibleName() + ":";
        for (const auto& tab : remote.remoteTabs())
            line += " " + tab.uuid();
        lines.push_back(line);
    }
    return lines;
}

class TwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    // Every synchronizer of the five, once, as the engine runs HISTORY, TABS and SETTINGS.
    static void syncEverything(const SyncDevice& device) {
        for (const auto& kind : allSynchronizerKinds()) {
            EXPECT_TRUE(kind.make(device).performSync())
                << kind.name << " on " << device.profile->getDeviceId();
        }
    }

    static void browse(SyncDevice& device, int entry) {
        device.data.history.push_back(historyEntry(entry));
        device.history()->insert({historyEntry(entry)}, false);
    }
    static void openTab(SyncDevice& device, int number) {
        const auto tab = tabOf(device.profile->getDeviceId(), number);
        device.data.tabs.push_back(tab);
        device.localTabs()->insert({tab}, false);
    }
    static void allowPopups(SyncDevice& device, const std::string& host) {
        device.data.allowedPopupWebsites.emplace_back(host);
        device.popupWebsites()->insert({data::entity::AllowedPopupWebsite(host)});
    }
    static void allowHttp(SyncDevice& device, const std::string& host) {
        device.data.allowedHttpWebsites.emplace_back(host);
        device.httpWebsites()->insert({data::entity::AllowedHttpWebsite(host)});
    }

    LocalSyncServer server;
    SyncDevice laptop{server, "laptop"};
    SyncDevice phone{server, "phone"};
    ScopedClock clock;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

TEST_F(TwoDevicesTest, ExchangeHistoryTabsSettingsAndBothWebsiteLists) {
    browse(laptop, 1);
    browse(laptop, 2);
    openTab(laptop, 0);
    openTab(laptop, 1);
    laptop.settings->values.adBlockEnabled = true;
    laptop.pendingSettings()->insert(SettingKey::AD_BLOCK_ENABLED);
    allowPopups(laptop, "ads.example");
    allowHttp(laptop, "old.example");

    browse(phone, 3);
    openTab(phone, 0);
    phone.settings->values.fontSize = FontSize::LARGE;
    phone.pendingSettings()->insert(SettingKey::FONT_SIZE);
    allowPopups(phone, "video.example");
    allowHttp(phone, "intranet.example");

    syncEverything(laptop);
    syncEverything(phone);
    syncEverything(laptop);

    for (const SyncDevice* device : {&laptop, &phone}) {
        SCOPED_TRACE(device->profile->getDeviceId());
        EXPECT_THAT(historyOf(*device), UnorderedElementsAre("h1", "h2", "h3"));
        EXPECT_THAT(popupSitesOf(*device), UnorderedElementsAre("ads.example", "video.example"));
        EXPECT_THAT(httpSitesOf(*device), UnorderedElementsAre("old.example", "intranet.example"));
        EXPECT_TRUE(device->settings->values.adBlockEnabled);
        EXPECT_EQ(device->settings->values.fontSize, FontSize::LARGE);
    }
    EXPECT_THAT(remoteTabsSeenBy(phone), ElementsAre("Laptop of laptop: laptop-t1 laptop-t0"));
    EXPECT_THAT(remoteTabsSeenBy(laptop), ElementsAre("Laptop of phone: phone-t0"));

    // The laptop forgets an entry and closes a tab; the phone follows.
    laptop.data.history.erase(laptop.data.history.begin());
    laptop.history()->insert({historyEntry(1)}, true);
    laptop.localTabs()->insert({tabOf("laptop", 0)}, true);
    syncEverything(laptop);
    syncEverything(phone);

    EXPECT_THAT(historyOf(phone), UnorderedElementsAre("h2", "h3"));
    EXPECT_THAT(remoteTabsSeenBy(phone), ElementsAre("Laptop of laptop: laptop-t1"));
    // Nothing of a device's own comes back to it.
    EXPECT_THAT(remoteTabsSeenBy(laptop), ElementsAre("Laptop of phone: phone-t0"));
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
