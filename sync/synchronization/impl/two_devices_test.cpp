// Two devices of one profile, each with its own encrypted store and host, exchange history, open
// tabs, settings and both permission lists through the reference server, and end on the server's
// last word where a lost push reply meets changes made elsewhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/model/enum.h"
#include "sync/store/provider/remote_tabs_provider_impl.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::settings::FontSize;
using data::settings::SettingKey;
using ::kurno::testing::server::Fault;
using testing::allSynchronizerKinds;
using ::testing::ElementsAre;
using testing::historyEntry;
using testing::LocalSyncServer;
using testing::ScopedClock;
using testing::SyncDevice;
using testing::tabOf;
using ::testing::UnorderedElementsAre;
using testing::WireItem;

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

// The server, the two devices and the logger that the tests below share.
struct TwoDevices {
    LocalSyncServer server;
    SyncDevice laptop{server, "laptop"};
    SyncDevice phone{server, "phone"};
    ScopedClock clock;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

class TwoDevicesTest : public ::testing::Test, protected TwoDevices {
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

// One item of a kind whose merge lets the server win (a setting, a site on either list), and the
// states it goes through, by name.
struct ServerWinsItem {
    std::string name;
    std::string entity;
    std::string uuid;
    std::function<testing::SynchronizerRun(const SyncDevice&)> make;
    // The host gives the item the state and reports the change.
    std::function<void(SyncDevice&, const std::string& state)> change;
    // The state in which the device's host holds the item.
    std::function<std::string(const SyncDevice&)> held;
    // The state a server item carries.
    std::function<std::string(const WireItem&)> stateOf;
    // The lost push of the first device, the two pushes of the second, and the first device's
    // newer change.
    std::array<std::string, 4> states;
};

void PrintTo(const ServerWinsItem& item, std::ostream* out) {
    *out << item.name;
}

template <class Website>
void changeSite(std::vector<Website>& sites, const std::string& host, const std::string& state,
                const std::function<void(const std::string& payload, bool isDeleted)>& queue) {
    std::erase_if(sites, [&](const auto& site) { return site.host() == host; });
    if (state == "allowed") {
        sites.emplace_back(host);
        queue(data::adapter::toJsonString(Website(host)), false);
    } else {
        queue("", true);
    }
}

template <class Website>
std::string siteState(const std::vector<Website>& sites, const std::string& host) {
    return std::ranges::any_of(sites, [&](const auto& site) { return site.host() == host; }) ? "allowed"
                                                                                             : "removed";
}

std::string siteStateOf(const WireItem& item) {
    return item.isDeleted ? "removed" : "allowed";
}

std::vector<ServerWinsItem> serverWinsItems() {
    using data::entity::AllowedHttpWebsite;
    using data::entity::AllowedPopupWebsite;
    const std::array<std::string, 4> sites{"allowed", "removed", "allowed", "removed"};
    return {
        {"Settings",
         data::EntityTypeName::SETTING,
         "FONT_SIZE",
         [](const SyncDevice& device) { return testing::runOf(device.settingsSynchronizer()); },
         [](SyncDevice& device, const std::string& state) {
             device.settings->values.fontSize = *util::enumFromName<FontSize>(state);
             device.pendingSettings()->insert(SettingKey::FONT_SIZE);
         },
         [](const SyncDevice& device) {
             return std::string(util::enumName(device.settings->values.fontSize));
         },
         [](const WireItem& item) { return data::adapter::toSetting(item.payload).value().value_or(""); },
         {"LARGE", "SMALL", "LARGE", "REGULAR"}},
        {"PopupSites", data::EntityTypeName::ALLOWED_POPUP_WEBSITE, "a.org",
         [](const SyncDevice& device) { return testing::runOf(device.popupWebsitesSynchronizer()); },
         [](SyncDevice& device, const std::string& state) {
             changeSite(device.data.allowedPopupWebsites, "a.org", state,
                        [&](const std::string& payload, bool isDeleted) {
                            device.db->allowedPopupWebsiteQueries().insert("a.org", payload, isDeleted);
                        });
         },
         [](const SyncDevice& device) { return siteState(device.data.allowedPopupWebsites, "a.org"); },
         siteStateOf, sites},
        {"HttpSites", data::EntityTypeName::ALLOWED_HTTP_WEBSITE, "a.org",
         [](const SyncDevice& device) { return testing::runOf(device.httpWebsitesSynchronizer()); },
         [](SyncDevice& device, const std::string& state) {
             changeSite(device.data.allowedHttpWebsites, "a.org", state,
                        [&](const std::string& payload, bool isDeleted) {
                            device.db->allowedHttpWebsiteQueries().insert("a.org", payload, isDeleted);
                        });
         },
         [](const SyncDevice& device) { return siteState(device.data.allowedHttpWebsites, "a.org"); },
         siteStateOf, sites},
    };
}

class ServerWinsTwoDevicesTest : public ::testing::TestWithParam<ServerWinsItem>, protected TwoDevices {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    const ServerWinsItem& item() const { return GetParam(); }

    // The next push request, whichever device sends it, meets the fault.
    void failNextPush(Fault fault) {
        server.faults().clear();
        const int next = server.faults().calls(::kurno::testing::server::kPushPath) + 1;
        server.faults().add(::kurno::testing::server::kPushPath, next, std::move(fault));
    }

    std::string lastOnServer() {
        std::string last;
        for (const auto& each : server.state().items(LocalSyncServer::kProfileId, item().entity))
            if (each.uuid == item().uuid) last = item().stateOf(each);
        return last;
    }
};

// The laptop's push of the first state reaches the server but its reply is lost. The phone, caught
// up, changes the item twice, the second time back to what the laptop pushed; then the laptop's
// user changes it again and the laptop syncs. The laptop pulls its own echo and both of the phone's
// changes: whatever the server's last word ends up, the laptop, the phone and the server agree on it.
TEST_P(ServerWinsTwoDevicesTest, ALostPushReplyAndTwoChangesElsewhereEndWithEveryDeviceOnTheServersLastWord) {
    const auto& states = item().states;
    item().change(laptop, states[0]);
    server.faults().add(::kurno::testing::server::kPushPath, 1, Fault::truncatedReply(5));
    ASSERT_FALSE(item().make(laptop).performSync());
    server.faults().clear();

    ASSERT_TRUE(item().make(phone).performSync());
    ASSERT_EQ(item().held(phone), states[0]);
    item().change(phone, states[1]);
    ASSERT_TRUE(item().make(phone).performSync());
    item().change(phone, states[2]);
    ASSERT_TRUE(item().make(phone).performSync());

    item().change(laptop, states[3]);
    ASSERT_TRUE(item().make(laptop).performSync());
    ASSERT_TRUE(item().make(phone).performSync());

    const std::string last = lastOnServer();
    EXPECT_EQ(item().held(laptop), last);
    EXPECT_EQ(item().held(phone), last);
}

// The laptop's push of the first state reaches the server but its reply is lost; its user then
// changes the item again, and the next run's push of that change never reaches the server (an
// error reply). The run after that pulls only the laptop's own first push: the user's newer change
// wins on the laptop, the phone and the server.
TEST_P(ServerWinsTwoDevicesTest, AChangeWhosePushFailedAfterALostReplyStillWinsOverTheEcho) {
    const auto& states = item().states;
    ASSERT_TRUE(item().make(phone).performSync());
    item().change(laptop, states[0]);
    failNextPush(Fault::truncatedReply(5));
    ASSERT_FALSE(item().make(laptop).performSync());

    item().change(laptop, states[1]);
    failNextPush(Fault::httpStatus(503, "Busy"));
    ASSERT_FALSE(item().make(laptop).performSync());
    ASSERT_TRUE(item().make(laptop).performSync());
    ASSERT_TRUE(item().make(phone).performSync());

    EXPECT_EQ(lastOnServer(), states[1]);
    EXPECT_EQ(item().held(laptop), states[1]);
    EXPECT_EQ(item().held(phone), states[1]);
}

INSTANTIATE_TEST_SUITE_P(Items, ServerWinsTwoDevicesTest, ::testing::ValuesIn(serverWinsItems()),
                         [](const auto& each) { return each.param.name; });

// The laptop's push of a history entry reaches the server but its reply is lost, so the entry stays
// queued on the laptop. What the phone then does to the entry came after that push: the laptop's
// next run takes the phone's version rather than push its queued one again over it. A change the
// laptop's user makes after the phone's is newer still, and wins.
struct LostHistoryReplyCase {
    const char* name;
    const char* phoneChange;   // "delete", "retitle" or "none"
    bool laptopRetitlesAfter;  // the laptop's user changes the entry once the phone has synced
    const char* everywhere;    // the entry's title on both devices and the server, or "deleted"
    bool largeOutbox = false;  // the laptop's outbox is large enough to be held as a snapshot
};

void PrintTo(const LostHistoryReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class LostHistoryReplyTest : public ::testing::TestWithParam<LostHistoryReplyCase>, protected TwoDevices {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    static constexpr const char* kUuid = "h1";

    // Queued as the host's report of the user's change queues it: with no time of its own.
    static void change(SyncDevice& device, const data::entity::History& entry, bool isDeleted) {
        std::erase_if(device.data.history, [](const auto& held) { return held.uuid() == kUuid; });
        if (!isDeleted) device.data.history.push_back(entry);
        device.db->historyQueries().insert(entry.uuid(), isDeleted ? "" : data::adapter::toJsonString(entry),
                                           0, isDeleted);
    }
    static void retitle(SyncDevice& device, const std::string& title) {
        const auto entry = historyEntry(1);
        change(device, data::entity::History(kUuid, title, entry.url(), entry.createdAtMs()), false);
    }
    static bool synced(const SyncDevice& device) { return device.historySynchronizer()->performSync(); }

    static std::string titleOn(const SyncDevice& device) {
        for (const auto& entry : device.data.history)
            if (entry.uuid() == kUuid) return entry.title();
        return "deleted";
    }
    std::string lastTitleOnServer() {
        std::string last = "absent";
        for (const auto& item :
             server.state().items(LocalSyncServer::kProfileId, data::EntityTypeName::HISTORY))
            if (item.uuid == kUuid)
                last = item.isDeleted ? "deleted" : data::adapter::toHistory(item.payload).title();
        return last;
    }
};

TEST_P(LostHistoryReplyTest, TheNewestChangeOfTheEntryEndsOnBothDevicesAndTheServer) {
    const auto& c = GetParam();
    if (c.largeOutbox) {
        std::vector<data::entity::History> others;
        for (int i = 0; i < static_cast<int>(HistoryOutboxRead::kHeldAsSnapshotFrom); ++i)
            others.push_back(historyEntry(1000 + i));
        laptop.history()->insert(others, false);
        laptop.data.history.insert(laptop.data.history.end(), others.begin(), others.end());
    }
    change(laptop, historyEntry(1), false);
    server.faults().add(::kurno::testing::server::kPushPath, 1, Fault::truncatedReply(5));
    ASSERT_FALSE(synced(laptop));
    server.faults().clear();

    ASSERT_TRUE(synced(phone));
    ASSERT_EQ(titleOn(phone), historyEntry(1).title());
    if (std::string(c.phoneChange) == "delete") change(phone, historyEntry(1), true);
    if (std::string(c.phoneChange) == "retitle") retitle(phone, "Phone's title");
    ASSERT_TRUE(synced(phone));
    if (c.laptopRetitlesAfter) retitle(laptop, "Laptop's title");

    ASSERT_TRUE(synced(laptop));
    ASSERT_TRUE(synced(phone));
    EXPECT_EQ(titleOn(laptop), c.everywhere);
    EXPECT_EQ(titleOn(phone), c.everywhere);
    EXPECT_EQ(lastTitleOnServer(), c.everywhere);
    EXPECT_TRUE(laptop.history()->getAll().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LostHistoryReplyTest,
    ::testing::Values(
        LostHistoryReplyCase{"DeletedElsewhere", "delete", false, "deleted"},
        LostHistoryReplyCase{"RetitledElsewhere", "retitle", false, "Phone's title"},
        LostHistoryReplyCase{"RetitledOnTheLaptopAfterADeletionElsewhere", "delete", true, "Laptop's title"},
        LostHistoryReplyCase{"NotChangedElsewhere", "none", false, "Page 1"},
        LostHistoryReplyCase{"DeletedElsewhereFromALargeOutbox", "delete", false, "deleted", true}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
