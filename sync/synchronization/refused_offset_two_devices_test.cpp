// When the server refuses a device's offsets as stale, the device starts the scope over from the
// start of the server's log, which still holds the versions that the device's user has changed
// since, and queues the host's data again. Two devices of one profile through the reference
// server: a change the user made, before the sync or within it right after the reset, reaches the
// other device and the server, while the host's own data that the other device changed meanwhile
// (a setting, a site, a history entry deleted or retitled) takes the server's version.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/model/enum.h"
#include "sync/data/settings/setting_key.h"
#include "sync/synchronization/engine_test_support.h"

namespace {

using namespace com::kurno::sync::synchronization::testing::names;
using com::kurno::sync::data::EntityTypeName;
using com::kurno::sync::data::settings::SettingKey;
using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction;
using com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::synchronization::SyncManager;
using kurno::testing::ClientSettingsValues;
using kurno::testing::server::kPullPath;

// One kind whose merge lets the server win, with its two items in the tests: the one the user of
// the first device changes, and the one the second device changes.
struct ServerWinsKind {
    std::string name;
    SyncScope scope;
    // How many of the scope's synchronizers pull, each from an offset of its own.
    int synchronizers;
    std::string entity;
    std::array<std::string, 2> uuids;
    // The state both items start in, and the state each is changed to.
    std::string firstState;
    std::string changedState;
    // The host gives the item the state and, once it runs an engine, reports the change to it.
    std::function<void(EngineDevice&, const std::string& uuid, const std::string& state)> change;
    // The state the device's host holds the item in.
    std::function<std::string(const EngineDevice&, const std::string& uuid)> held;
    // The state a server item carries.
    std::function<std::string(const WireItem&)> stateOf;
};

void PrintTo(const ServerWinsKind& kind, std::ostream* out) {
    *out << kind.name;
}

bool ClientSettingsValues::*settingOf(const std::string& key) {
    return key == "AD_BLOCK_ENABLED" ? &ClientSettingsValues::adBlockEnabled
                                     : &ClientSettingsValues::doNotTrackEnabled;
}

template <class Action, class Website>
void changeSite(EngineDevice& device, std::vector<Website>& sites, void (SyncManager::*report)(const Action&),
                const std::string& host, const std::string& state) {
    std::erase_if(sites, [&](const Website& site) { return site.host() == host; });
    const bool allowed = state == "allowed";
    if (allowed) sites.emplace_back(host);
    if (device.manager)
        ((*device.manager).*
         report)(Action(allowed ? ActionType::REPLACE : ActionType::DELETE, host, Website(host)));
}

// A history entry of the host visited ("visited"), forgotten ("deleted") or visited under a
// title (any other state).
void changeHistory(EngineDevice& device, const std::string& uuid, const std::string& state) {
    std::erase_if(device.data->history, [&](const History& entry) { return entry.uuid() == uuid; });
    if (state == "deleted") {
        if (device.manager)
            device.manager->onHistoryAction(HistorySyncAction(ActionType::DELETE, uuid, std::nullopt));
        return;
    }
    const History entry(uuid, state, "https://" + uuid + ".example/", 1000);
    device.data->history.push_back(entry);
    if (device.manager) device.manager->onHistoryAction(HistorySyncAction(ActionType::REPLACE, uuid, entry));
}

std::string historyState(const EngineDevice& device, const std::string& uuid, bool byTitle) {
    for (const auto& entry : device.data->history)
        if (entry.uuid() == uuid) return byTitle ? entry.title() : "visited";
    return "deleted";
}

std::string historyStateOf(const WireItem& item, bool byTitle) {
    if (item.isDeleted) return "deleted";
    return byTitle ? com::kurno::sync::data::adapter::toHistory(item.payload).title() : "visited";
}

// History entries, whose state is whether the host holds them or, byTitle, their titles.
ServerWinsKind historyKind(std::string name, bool byTitle) {
    return {std::move(name),
            SyncScope::HISTORY,
            1,
            EntityTypeName::HISTORY,
            {"mine", "theirs"},
            byTitle ? "Visit" : "visited",
            byTitle ? "Revisited" : "deleted",
            changeHistory,
            [byTitle](const EngineDevice& device, const std::string& uuid) {
                return historyState(device, uuid, byTitle);
            },
            [byTitle](const WireItem& item) { return historyStateOf(item, byTitle); }};
}

template <class Website>
std::string siteState(const std::vector<Website>& sites, const std::string& host) {
    return std::ranges::any_of(sites, [&](const Website& site) { return site.host() == host; }) ? "allowed"
                                                                                                : "removed";
}

std::vector<ServerWinsKind> serverWinsKinds() {
    const auto siteStateOf = [](const WireItem& item) { return item.isDeleted ? "removed" : "allowed"; };
    return {
        {"Settings",
         SyncScope::SETTINGS,
         3,
         EntityTypeName::SETTING,
         {"AD_BLOCK_ENABLED", "DO_NOT_TRACK_ENABLED"},
         "true",
         "false",
         [](EngineDevice& device, const std::string& key, const std::string& state) {
             device.settings->values.*settingOf(key) = state == "true";
             if (device.manager)
                 device.manager->onSettingChanged(*com::kurno::sync::util::enumFromName<SettingKey>(key));
         },
         [](const EngineDevice& device, const std::string& key) {
             return std::string(device.settings->values.*settingOf(key) ? "true" : "false");
         },
         [](const WireItem& item) {
             return com::kurno::sync::data::adapter::toSetting(item.payload).value().value_or("");
         }},
        {"PopupSites",
         SyncScope::SETTINGS,
         3,
         EntityTypeName::ALLOWED_POPUP_WEBSITE,
         {"mine.example", "theirs.example"},
         "allowed",
         "removed",
         [](EngineDevice& device, const std::string& host, const std::string& state) {
             changeSite(device, device.data->allowedPopupWebsites, &SyncManager::onAllowedPopupWebsiteAction,
                        host, state);
         },
         [](const EngineDevice& device, const std::string& host) {
             return siteState(device.data->allowedPopupWebsites, host);
         },
         siteStateOf},
        {"HttpSites",
         SyncScope::SETTINGS,
         3,
         EntityTypeName::ALLOWED_HTTP_WEBSITE,
         {"mine.example", "theirs.example"},
         "allowed",
         "removed",
         [](EngineDevice& device, const std::string& host, const std::string& state) {
             changeSite(device, device.data->allowedHttpWebsites, &SyncManager::onAllowedHttpWebsiteAction,
                        host, state);
         },
         [](const EngineDevice& device, const std::string& host) {
             return siteState(device.data->allowedHttpWebsites, host);
         },
         siteStateOf},
        historyKind("HistoryDeletions", false),
        historyKind("HistoryTitles", true),
    };
}

// When the first device's user makes the change: before the sync, or within it, once the scope
// is reset and the kind's synchronizer starts over.
enum class Moment { BeforeTheSync, RightAfterTheReset };

std::string nameOf(Moment moment) {
    return moment == Moment::BeforeTheSync ? "BeforeTheSync" : "RightAfterTheReset";
}

void PrintTo(Moment moment, std::ostream* out) {
    *out << nameOf(moment);
}

using KindAtMoment = std::tuple<ServerWinsKind, Moment>;

std::string caseName(const ::testing::TestParamInfo<KindAtMoment>& info) {
    return std::get<0>(info.param).name + "_" + nameOf(std::get<1>(info.param));
}

bool succeeded(const SyncResult& result) {
    return std::ranges::all_of(result.scopeResults(), [](const auto& scope) { return scope.isSuccessful(); });
}

class RefusedOffsetTwoDevicesTest : public ::testing::TestWithParam<KindAtMoment> {
protected:
    RefusedOffsetTwoDevicesTest() { b.logger = a.logger; }
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    const ServerWinsKind& kind() const { return std::get<0>(GetParam()); }
    const std::string& mine() const { return kind().uuids[0]; }
    const std::string& theirs() const { return kind().uuids[1]; }

    std::string lastOnServer(const std::string& uuid) {
        std::string last;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, kind().entity))
            if (item.uuid == uuid) last = kind().stateOf(item);
        return last;
    }

    // The user changes the item from another thread, as a browser reports changes, when the
    // kind's synchronizer starts for the second time: the first start met the refused offset.
    void changeMineWhenTheRunAfterTheResetStarts() {
        const std::string start = "Starting synchronization for entity = " + kind().entity + "...";
        a.logger->whileLogging = [this, start, starts = 0](const std::string& message) mutable {
            if (message != start || ++starts != 2) return;
            std::thread([&] { kind().change(a, mine(), kind().changedState); }).join();
        };
    }

    LocalSyncServer server;
    EngineDevice a{server, "device-A"};
    EngineDevice b{server, "device-B"};
};

TEST_P(RefusedOffsetTwoDevicesTest, TheUsersChangeReachesEveryoneAndTheHostsStaleDataTakesTheServersVersion) {
    for (const auto& uuid : kind().uuids)
        kind().change(a, uuid, kind().firstState);
    a.createManager();
    ASSERT_TRUE(succeeded(a.manager->sync({kind().scope})));
    b.createManager();
    ASSERT_TRUE(succeeded(b.manager->sync({kind().scope})));
    ASSERT_EQ(kind().held(b, theirs()), kind().firstState);
    kind().change(b, theirs(), kind().changedState);
    ASSERT_TRUE(succeeded(b.manager->sync({kind().scope})));

    // The server refuses every offset of the scope: the first device starts it over.
    const int pulls = server.faults().calls(kPullPath);
    for (int call = 1; call <= kind().synchronizers; ++call)
        server.faults().add(kPullPath, pulls + call, Fault::errorCode(409));
    if (std::get<1>(GetParam()) == Moment::BeforeTheSync) {
        kind().change(a, mine(), kind().changedState);
    } else {
        changeMineWhenTheRunAfterTheResetStarts();
    }
    ASSERT_TRUE(succeeded(a.manager->sync({kind().scope})));
    a.logger->whileLogging = nullptr;
    ASSERT_EQ(server.faults().calls(kPullPath), pulls + 2 * kind().synchronizers);
    ASSERT_TRUE(succeeded(b.manager->sync({kind().scope})));

    for (const auto& uuid : kind().uuids) {
        SCOPED_TRACE(uuid);
        EXPECT_EQ(kind().held(a, uuid), kind().changedState);
        EXPECT_EQ(kind().held(b, uuid), kind().changedState);
        EXPECT_EQ(lastOnServer(uuid), kind().changedState);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedOffsetTwoDevicesTest,
                         ::testing::Combine(::testing::ValuesIn(serverWinsKinds()),
                                            ::testing::Values(Moment::BeforeTheSync,
                                                              Moment::RightAfterTheReset)),
                         caseName);

}  // namespace
