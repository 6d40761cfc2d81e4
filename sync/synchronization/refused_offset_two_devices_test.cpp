// Runs that pull again versions the device already holds, for the kinds whose merge lets the
// server win. Two devices of one profile through the reference server.
//
// When the server refuses a device's offsets as stale, the device starts the scope over from the
// start of the server's log, which still holds the versions that the device's user has changed
// since, and queues the host's data again: a change the user made, before the sync or within it
// (while the reset reads the host's data, or right after the reset), reaches the other device and
// the server, also one that takes back a change the device pushed before, while the host's own
// data that the other device changed meanwhile (a setting, a site, a history entry deleted or
// retitled) takes the server's version.
//
// A browser whose read of its data waits for its own thread, while that thread reports the
// user's change to the engine, is not kept waiting by a reset: the report goes through, and the
// change reaches everyone, as it does when no reset reads the host.
//
// A browser whose engines run on several threads gives each its own opening of the profile's
// store, and a second process on the profile has one too: a change reported through any of them
// right after the reset read the host's data counts as the user's change, as one reported through
// the resetting engine's own opening does.
//
// When a settings run applies the other device's version and then fails, it stores no offset, and
// the next run pulls that version again: a change the user made after the apply reaches everyone,
// while the same change made before the run loses to the other device's version, as any local
// change does that the server's version finds queued.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/model/enum.h"
#include "sync/data/settings/setting_key.h"
#include "sync/synchronization/engine_test_support.h"

#ifndef KURNO_CHANGE_REPORTER
#error "KURNO_CHANGE_REPORTER names the reporting process's program (testing/host/change_reporter_main.cpp)"
#endif

namespace {

using namespace com::kurno::sync::synchronization::testing::names;
using com::kurno::sync::data::EntityTypeName;
using com::kurno::sync::data::settings::SettingKey;
using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction;
using com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::data::synchronization::TabSyncAction;
using com::kurno::sync::synchronization::SyncManager;
using kurno::testing::ClientSettingsValues;
using kurno::testing::server::kPullPath;
using kurno::testing::server::kPushPath;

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
    // The host gives the item the state; the host reports that change to its engine.
    std::function<void(EngineDevice&, const std::string& uuid, const std::string& state)> set;
    std::function<void(SyncManager&, const std::string& uuid, const std::string& state)> report;
    // The state the device's host holds the item in.
    std::function<std::string(const EngineDevice&, const std::string& uuid)> held;
    // The state a server item carries.
    std::function<std::string(const WireItem&)> stateOf;

    // The host gives the item the state and, once it runs an engine, reports the change to it.
    void change(EngineDevice& device, const std::string& uuid, const std::string& state) const {
        set(device, uuid, state);
        if (device.manager) report(*device.manager, uuid, state);
    }
};

void PrintTo(const ServerWinsKind& kind, std::ostream* out) {
    *out << kind.name;
}

bool ClientSettingsValues::*settingOf(const std::string& key) {
    return key == "AD_BLOCK_ENABLED" ? &ClientSettingsValues::adBlockEnabled
                                     : &ClientSettingsValues::doNotTrackEnabled;
}

template <class Website>
void setSite(std::vector<Website>& sites, const std::string& host, const std::string& state) {
    std::erase_if(sites, [&](const Website& site) { return site.host() == host; });
    if (state == "allowed") sites.emplace_back(host);
}

template <class Action, class Website>
void reportSite(SyncManager& manager, void (SyncManager::*report)(const Action&), const std::string& host,
                const std::string& state) {
    (manager.*
     report)(Action(state == "allowed" ? ActionType::REPLACE : ActionType::DELETE, host, Website(host)));
}

// A history entry of the host visited ("visited"), forgotten ("deleted") or visited under a
// title (any other state).
std::optional<History> historyEntry(const std::string& uuid, const std::string& state) {
    if (state == "deleted") return std::nullopt;
    return History(uuid, state, "https://" + uuid + ".example/", 1000);
}

void setHistory(EngineDevice& device, const std::string& uuid, const std::string& state) {
    std::erase_if(device.data->history, [&](const History& entry) { return entry.uuid() == uuid; });
    if (const auto entry = historyEntry(uuid, state)) device.data->history.push_back(*entry);
}

void reportHistory(SyncManager& manager, const std::string& uuid, const std::string& state) {
    const auto entry = historyEntry(uuid, state);
    manager.onHistoryAction(HistorySyncAction(entry ? ActionType::REPLACE : ActionType::DELETE, uuid, entry));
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
            setHistory,
            reportHistory,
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

// The kinds of the settings scope, whose runs apply every pulled version before they push.
std::vector<ServerWinsKind> settingsScopeKinds() {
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
         },
         [](SyncManager& manager, const std::string& key, const std::string&) {
             manager.onSettingChanged(*com::kurno::sync::util::enumFromName<SettingKey>(key));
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
             setSite(device.data->allowedPopupWebsites, host, state);
         },
         [](SyncManager& manager, const std::string& host, const std::string& state) {
             reportSite<AllowedPopupWebsiteSyncAction, AllowedPopupWebsite>(
                 manager, &SyncManager::onAllowedPopupWebsiteAction, host, state);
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
             setSite(device.data->allowedHttpWebsites, host, state);
         },
         [](SyncManager& manager, const std::string& host, const std::string& state) {
             reportSite<AllowedHttpWebsiteSyncAction, AllowedHttpWebsite>(
                 manager, &SyncManager::onAllowedHttpWebsiteAction, host, state);
         },
         [](const EngineDevice& device, const std::string& host) {
             return siteState(device.data->allowedHttpWebsites, host);
         },
         siteStateOf},
    };
}

std::vector<ServerWinsKind> serverWinsKinds() {
    auto kinds = settingsScopeKinds();
    kinds.push_back(historyKind("HistoryDeletions", false));
    kinds.push_back(historyKind("HistoryTitles", true));
    return kinds;
}

// When the first device's user makes the change: before the sync, or within it, while the
// scope's reset reads the host's data or once the scope is reset and the kind's synchronizer
// starts over.
enum class Moment { BeforeTheSync, WhileTheResetReadsTheHost, RightAfterTheReset };

std::string nameOf(Moment moment) {
    switch (moment) {
        case Moment::BeforeTheSync:
            return "BeforeTheSync";
        case Moment::WhileTheResetReadsTheHost:
            return "WhileTheResetReadsTheHost";
        case Moment::RightAfterTheReset:
            break;
    }
    return "RightAfterTheReset";
}

void PrintTo(Moment moment, std::ostream* out) {
    *out << nameOf(moment);
}

using KindAtMoment = std::tuple<ServerWinsKind, Moment>;

// The kind and the moment, as each parameter names them.
template <class KindAtAMoment>
std::string caseName(const ::testing::TestParamInfo<KindAtAMoment>& info) {
    return std::get<0>(info.param).name + "_" + nameOf(std::get<1>(info.param));
}

// Two devices of one profile through the reference server, and the kind under test: the first
// element of the parameter.
template <class Param>
class ServerWinsTwoDevicesTest : public ::testing::TestWithParam<Param> {
protected:
    ServerWinsTwoDevicesTest() { b.logger = a.logger; }
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    const ServerWinsKind& kind() const { return std::get<0>(this->GetParam()); }
    const std::string& mine() const { return kind().uuids[0]; }
    const std::string& theirs() const { return kind().uuids[1]; }

    std::string lastOnServer(const std::string& uuid) {
        std::string last;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, kind().entity))
            if (item.uuid == uuid) last = kind().stateOf(item);
        return last;
    }

    // The first device holds both items in their first state, and both devices have synced.
    void startBothDevices() {
        for (const auto& uuid : kind().uuids)
            kind().change(a, uuid, kind().firstState);
        a.createManager();
        ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
        b.createManager();
        ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
    }

    // The server refuses every offset of the scope in the first device's next sync, which starts
    // the scope over.
    void refuseTheScopesOffsets() {
        pullsBefore = server.faults().calls(kPullPath);
        for (int call = 1; call <= kind().synchronizers; ++call)
            server.faults().add(kPullPath, pullsBefore + call, Fault::errorCode(409));
    }

    // The server refuses the offset of the kind's own synchronizer alone, so that the scope is
    // reset once: a later reset would read the host anew.
    void refuseTheKindsOffset() {
        pullsBefore = server.faults().calls(kPullPath);
        const std::array<std::string, 3> order = {EntityTypeName::SETTING,
                                                  EntityTypeName::ALLOWED_POPUP_WEBSITE,
                                                  EntityTypeName::ALLOWED_HTTP_WEBSITE};
        const auto place = std::ranges::find(order, kind().entity);
        const int pull = place == order.end() ? 1 : static_cast<int>(place - order.begin()) + 1;
        server.faults().add(kPullPath, pullsBefore + pull, Fault::errorCode(409));
    }

    LocalSyncServer server;
    int pullsBefore = 0;
    EngineDevice a{server, "device-A"};
    EngineDevice b{server, "device-B"};
};

class RefusedOffsetTwoDevicesTest : public ServerWinsTwoDevicesTest<KindAtMoment> {
protected:
    // The user changes the item from another thread, as a browser reports changes, when the
    // kind's synchronizer starts for the second time: the first start met the refused offset.
    void changeMineWhenTheRunAfterTheResetStarts() {
        const std::string start = "Starting synchronization for entity = " + kind().entity + "...";
        a.logger->whileLogging = [this, start, starts = 0](const std::string& message) mutable {
            if (message != start || ++starts != 2) return;
            std::thread([&] { kind().change(a, mine(), kind().changedState); }).join();
        };
    }
};

TEST_P(RefusedOffsetTwoDevicesTest, TheUsersChangeReachesEveryoneAndTheHostsStaleDataTakesTheServersVersion) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    ASSERT_EQ(kind().held(b, theirs()), kind().firstState);
    kind().change(b, theirs(), kind().changedState);
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));

    refuseTheScopesOffsets();
    if (std::get<1>(GetParam()) == Moment::BeforeTheSync) {
        kind().change(a, mine(), kind().changedState);
    } else {
        changeMineWhenTheRunAfterTheResetStarts();
    }
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    a.logger->whileLogging = nullptr;
    ASSERT_EQ(server.faults().calls(kPullPath), pullsBefore + 2 * kind().synchronizers);
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));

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
                         caseName<KindAtMoment>);

class TakenBackAtAResetTwoDevicesTest : public ServerWinsTwoDevicesTest<KindAtMoment> {
protected:
    ~TakenBackAtAResetTwoDevicesTest() override {
        if (reporter_.joinable()) reporter_.join();
    }

    // While the reset reads the host's data, before it reads the item, the user takes it back;
    // the browser reports that from its own thread, where the report waits for the reset's
    // transaction, and it is in by the time the kind's synchronizer starts over.
    void takeMineBackWhileTheResetReadsTheHost() {
        const std::string start = "Starting synchronization for entity = " + kind().entity + "...";
        a.logger->whileLogging = [this, start, taken = false](const std::string& message) mutable {
            if (message == "Inserting settings..." && !taken) {
                taken = true;
                kind().set(a, mine(), kind().firstState);
                reporter_ = std::thread([this] { kind().report(*a.manager, mine(), kind().firstState); });
            }
            if (message == start && reporter_.joinable()) reporter_.join();
        };
    }

    std::thread reporter_;
};

// The first device pushed its item changed, then its user takes it back: the server's log, read
// again from its start, ends on the change, which must not win over the user's later state.
TEST_P(TakenBackAtAResetTwoDevicesTest, TheUsersLatestStateWinsOverTheVersionPushedBefore) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    kind().change(a, mine(), kind().changedState);
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    kind().change(b, theirs(), kind().changedState);
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));

    refuseTheScopesOffsets();
    if (std::get<1>(GetParam()) == Moment::BeforeTheSync) {
        kind().change(a, mine(), kind().firstState);
    } else {
        takeMineBackWhileTheResetReadsTheHost();
    }
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    a.logger->whileLogging = nullptr;
    ASSERT_FALSE(reporter_.joinable());
    ASSERT_EQ(server.faults().calls(kPullPath), pullsBefore + 2 * kind().synchronizers);
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));

    for (const auto* device : {&a, &b}) {
        EXPECT_EQ(kind().held(*device, mine()), kind().firstState);
        EXPECT_EQ(kind().held(*device, theirs()), kind().changedState);
    }
    EXPECT_EQ(lastOnServer(mine()), kind().firstState);
    EXPECT_EQ(lastOnServer(theirs()), kind().changedState);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TakenBackAtAResetTwoDevicesTest,
                         ::testing::Combine(::testing::ValuesIn(settingsScopeKinds()),
                                            ::testing::Values(Moment::BeforeTheSync,
                                                              Moment::WhileTheResetReadsTheHost)),
                         caseName<KindAtMoment>);

// When the first device's host has its browser's thread change the item: in the scope's reset
// after a refused offset, while the reset reads the kind's data, or once it has read it and goes
// on reading the scope's other data; or in a sync without a reset, at the engine's first call
// for the kind's data (an apply).
enum class ReportMoment { WhileTheResetReadsIt, OnceTheResetHasReadIt, WithoutAReset };

std::string nameOf(ReportMoment moment) {
    switch (moment) {
        case ReportMoment::WhileTheResetReadsIt:
            return "WhileTheResetReadsIt";
        case ReportMoment::OnceTheResetHasReadIt:
            return "OnceTheResetHasReadIt";
        case ReportMoment::WithoutAReset:
            break;
    }
    return "WithoutAReset";
}

void PrintTo(ReportMoment moment, std::ostream* out) {
    *out << nameOf(moment);
}

using KindAtReportMoment = std::tuple<ServerWinsKind, ReportMoment>;

// Each kind with every moment; a reset reads the settings first, then the pop-up sites, then the
// HTTP sites, so only the first two are read before another read of the reset.
std::vector<KindAtReportMoment> kindsAtReportMoments() {
    std::vector<KindAtReportMoment> cases;
    for (const auto& kind : serverWinsKinds()) {
        cases.emplace_back(kind, ReportMoment::WhileTheResetReadsIt);
        if (kind.entity == EntityTypeName::SETTING || kind.entity == EntityTypeName::ALLOWED_POPUP_WEBSITE)
            cases.emplace_back(kind, ReportMoment::OnceTheResetHasReadIt);
        cases.emplace_back(kind, ReportMoment::WithoutAReset);
    }
    return cases;
}

// The host's read of the kind's data.
std::string_view readOf(const ServerWinsKind& kind) {
    if (kind.entity == EntityTypeName::ALLOWED_POPUP_WEBSITE) return "getAllAllowedPopupWebsites";
    if (kind.entity == EntityTypeName::ALLOWED_HTTP_WEBSITE) return "getAllAllowedHttpWebsites";
    return "getHistory";
}

// A browser reports its user's changes from the thread that owns its data, and a read of that
// data made on the engine's thread waits for that thread. At the chosen call, the first device's
// host has its own thread make the user's change and report it, and waits for the report to be
// done: a report that waits for a store the engine holds meanwhile would hang both threads, and
// the bound stands in for that.
class ReportFromTheBrowserThreadTwoDevicesTest : public ServerWinsTwoDevicesTest<KindAtReportMoment> {
protected:
    static constexpr std::chrono::seconds kReportBound{5};

    ~ReportFromTheBrowserThreadTwoDevicesTest() override {
        if (browserThread_.joinable()) browserThread_.join();
    }

    ReportMoment moment() const { return std::get<1>(GetParam()); }

    void changeMineFromTheBrowserThreadAtTheChosenCall() {
        const auto waitForTheBrowserThread = [this] {
            if (called_.exchange(true)) return;
            std::promise<void> reported;
            auto done = reported.get_future();
            browserThread_ = std::thread([this, reported = std::move(reported)]() mutable {
                kind().change(a, mine(), kind().changedState);
                reported.set_value();
            });
            reportWaitedOut_ = done.wait_for(kReportBound) != std::future_status::ready;
        };
        const auto waitAtTheRead = [waitForTheBrowserThread](std::string_view chosen) {
            return [waitForTheBrowserThread, chosen](std::string_view read) {
                if (read == chosen) waitForTheBrowserThread();
            };
        };
        const bool setting = kind().entity == EntityTypeName::SETTING;
        switch (moment()) {
            case ReportMoment::WhileTheResetReadsIt:
                if (setting) {
                    a.settings->beforeRead = waitForTheBrowserThread;
                } else {
                    a.dataProvider->beforeRead = waitAtTheRead(readOf(kind()));
                }
                break;
            case ReportMoment::OnceTheResetHasReadIt:
                a.dataProvider->beforeRead = waitAtTheRead("getAllAllowedHttpWebsites");
                break;
            case ReportMoment::WithoutAReset:
                a.settings->beforeRead = waitForTheBrowserThread;
                a.settings->afterWrite = waitForTheBrowserThread;
                a.dataProvider->beforeRead = [waitForTheBrowserThread](std::string_view) {
                    waitForTheBrowserThread();
                };
                a.performer->whileApplying = waitForTheBrowserThread;
                break;
        }
    }

    // Once the sync is over: the browser's thread is done and the host waits for it no more.
    void stopWaitingForTheBrowserThread() {
        if (browserThread_.joinable()) browserThread_.join();
        a.settings->beforeRead = nullptr;
        a.settings->afterWrite = nullptr;
        a.dataProvider->beforeRead = nullptr;
        a.performer->whileApplying = nullptr;
    }

    std::atomic<bool> called_{false};
    bool reportWaitedOut_ = false;
    std::thread browserThread_;
};

TEST_P(ReportFromTheBrowserThreadTwoDevicesTest, TheReportGoesThroughAndTheChangeReachesEveryone) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    kind().change(b, theirs(), kind().changedState);
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));

    const bool refused = moment() != ReportMoment::WithoutAReset;
    if (refused) refuseTheKindsOffset();
    changeMineFromTheBrowserThreadAtTheChosenCall();
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    stopWaitingForTheBrowserThread();
    ASSERT_TRUE(called_);
    EXPECT_FALSE(reportWaitedOut_) << "the host's call waited out its bound for the report";
    if (refused) {
        ASSERT_EQ(server.faults().calls(kPullPath), pullsBefore + 2 * kind().synchronizers);
    }
    // A change reported during a run's apply waits in the outbox for the next run.
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));

    for (const auto& uuid : kind().uuids) {
        SCOPED_TRACE(uuid);
        EXPECT_EQ(kind().held(a, uuid), kind().changedState);
        EXPECT_EQ(kind().held(b, uuid), kind().changedState);
        EXPECT_EQ(lastOnServer(uuid), kind().changedState);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportFromTheBrowserThreadTwoDevicesTest,
                         ::testing::ValuesIn(kindsAtReportMoments()), caseName<KindAtReportMoment>);

// When the first device's user changes the item the second device changed: before the run that
// applies the second device's version and fails, within that run right after the apply, or
// between that run and the next; or between the runs while the second device changes the item
// again, away and back, so that the server's last word is newer than the version applied but
// holds the same.
enum class ChangeMoment {
    BeforeTheRun,
    RightAfterTheApply,
    AfterTheFailedRun,
    WhileTheOtherDeviceChangesItAgain
};

std::string nameOf(ChangeMoment moment) {
    switch (moment) {
        case ChangeMoment::BeforeTheRun:
            return "BeforeTheRun";
        case ChangeMoment::RightAfterTheApply:
            return "RightAfterTheApply";
        case ChangeMoment::AfterTheFailedRun:
            return "AfterTheFailedRun";
        case ChangeMoment::WhileTheOtherDeviceChangesItAgain:
            break;
    }
    return "WhileTheOtherDeviceChangesItAgain";
}

void PrintTo(ChangeMoment moment, std::ostream* out) {
    *out << nameOf(moment);
}

using KindAtChangeMoment = std::tuple<ServerWinsKind, ChangeMoment>;

class FailedRunTwoDevicesTest : public ServerWinsTwoDevicesTest<KindAtChangeMoment> {
protected:
    ChangeMoment moment() const { return std::get<1>(GetParam()); }

    // The user takes the item back to its first state from another thread, as a browser reports
    // changes, once the kind's synchronizer has applied what it pulled and starts its push.
    void changeMineWhenThePushStarts() {
        const std::string start = "Starting synchronization for entity = " + kind().entity + "...";
        a.logger->whileLogging = [this, start, started = false](const std::string& message) mutable {
            if (message == start) started = true;
            if (!started || message != "Pushing data to the server...") return;
            started = false;
            std::thread([&] { kind().change(a, mine(), kind().firstState); }).join();
        };
    }
};

TEST_P(FailedRunTwoDevicesTest, AChangeWinsOnlyOverVersionsAppliedBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(startBothDevices());
    kind().change(b, mine(), kind().changedState);
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({SyncScope::SETTINGS})));

    // The first device has its own change to push, and the push fails after the apply.
    kind().change(a, theirs(), kind().changedState);
    server.faults().add(kPushPath, server.faults().calls(kPushPath) + 1, Fault::errorCode(500));
    if (moment() == ChangeMoment::BeforeTheRun) kind().change(a, mine(), kind().firstState);
    if (moment() == ChangeMoment::RightAfterTheApply) changeMineWhenThePushStarts();
    ASSERT_FALSE(everyScopeSucceeded(a.manager->sync({SyncScope::SETTINGS})));
    a.logger->whileLogging = nullptr;
    if (moment() == ChangeMoment::AfterTheFailedRun ||
        moment() == ChangeMoment::WhileTheOtherDeviceChangesItAgain) {
        ASSERT_EQ(kind().held(a, mine()), kind().changedState);
        kind().change(a, mine(), kind().firstState);
    }
    if (moment() == ChangeMoment::WhileTheOtherDeviceChangesItAgain) {
        for (const auto& state : {kind().firstState, kind().changedState}) {
            kind().change(b, mine(), state);
            ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({SyncScope::SETTINGS})));
        }
    }
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({SyncScope::SETTINGS})));
    ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({SyncScope::SETTINGS})));

    // Made before the run, the change met the second device's version queued, which won; made
    // while the second device changed the item again, it meets a newer version, which wins too.
    const std::string mineExpected =
        moment() == ChangeMoment::BeforeTheRun || moment() == ChangeMoment::WhileTheOtherDeviceChangesItAgain
            ? kind().changedState
            : kind().firstState;
    EXPECT_EQ(kind().held(a, mine()), mineExpected);
    EXPECT_EQ(kind().held(b, mine()), mineExpected);
    EXPECT_EQ(lastOnServer(mine()), mineExpected);
    for (const auto* device : {&a, &b})
        EXPECT_EQ(kind().held(*device, theirs()), kind().changedState);
    EXPECT_EQ(lastOnServer(theirs()), kind().changedState);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailedRunTwoDevicesTest,
    ::testing::Combine(::testing::ValuesIn(settingsScopeKinds()),
                       ::testing::Values(ChangeMoment::BeforeTheRun, ChangeMoment::RightAfterTheApply,
                                         ChangeMoment::AfterTheFailedRun,
                                         ChangeMoment::WhileTheOtherDeviceChangesItAgain)),
    caseName<KindAtChangeMoment>);

// The first device's tab t2, and a tab of the second device; a tab is "open" on its device's
// host, and shown as such by the other device once synced, or "closed".
Tab tabOf(const std::string& uuid) {
    const bool firstDevices = uuid == "t2";
    return Tab(uuid, "Tab " + uuid, "https://" + uuid + ".example/", firstDevices ? "device-A" : "device-B",
               firstDevices ? "Desktop A" : "Laptop B", 0);
}

ServerWinsKind tabsKind() {
    return {"Tabs",
            SyncScope::TABS,
            1,
            EntityTypeName::TAB,
            {"t2", "tb"},
            "open",
            "closed",
            [](EngineDevice& device, const std::string& uuid, const std::string& state) {
                std::erase_if(device.data->tabs, [&](const Tab& tab) { return tab.uuid() == uuid; });
                if (state == "open") device.data->tabs.push_back(tabOf(uuid));
            },
            [](SyncManager& manager, const std::string& uuid, const std::string& state) {
                if (state == "open") {
                    manager.onTabAction(TabSyncAction(ActionType::REPLACE, uuid, tabOf(uuid)));
                } else {
                    manager.onTabAction(TabSyncAction(ActionType::DELETE, uuid, std::nullopt));
                }
            },
            [](const EngineDevice& device, const std::string& uuid) {
                const auto isIt = [&](const Tab& tab) { return tab.uuid() == uuid; };
                bool open = std::ranges::any_of(device.data->tabs, isIt);
                for (const auto& remote : device.manager->getRemoteDevices())
                    open = open || std::ranges::any_of(remote.remoteTabs(), isIt);
                return std::string(open ? "open" : "closed");
            },
            [](const WireItem& item) { return item.isDeleted ? "closed" : "open"; }};
}

// Which opening of the first device's store the user's change is reported through: the
// resetting engine's own or another engine's, each from a browser thread, or the opening of the
// browser's other process on the same profile.
enum class ReportingOpening { TheResettingEngines, AnotherEngines, AnotherProcesses };

std::string nameOf(ReportingOpening opening) {
    switch (opening) {
        case ReportingOpening::TheResettingEngines:
            return "ThroughTheResettingEnginesOpening";
        case ReportingOpening::AnotherEngines:
            return "ThroughAnotherEnginesOpening";
        case ReportingOpening::AnotherProcesses:
            break;
    }
    return "ThroughAnotherProcessesOpening";
}

// Has the browser's other process report the item's change through its own opening of the store
// in directory; answers the process's exit status, or -1 when it could not start.
int reportFromAnotherProcess(const std::string& directory, const ServerWinsKind& kind,
                             const std::string& uuid, const std::string& state) {
    std::vector<std::string> arguments = {KURNO_CHANGE_REPORTER, directory, kind.entity, uuid, state};
    std::vector<char*> argv;
    for (auto& each : arguments)
        argv.push_back(each.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

void PrintTo(ReportingOpening opening, std::ostream* out) {
    *out << nameOf(opening);
}

using KindThroughOpening = std::tuple<ServerWinsKind, ReportingOpening>;

// The host's last read of the scope in a reset: the report comes once the kind's data is read.
std::string_view lastResetReadOf(const ServerWinsKind& kind) {
    switch (kind.scope) {
        case SyncScope::TABS:
            return "getTabs";
        case SyncScope::HISTORY:
            return "getHistory";
        default:
            return "getAllAllowedHttpWebsites";
    }
}

// During the first device's sync the server refuses the kind's offset; the scope's reset reads
// the host's data, and right after its last read the user changes the item, which is reported
// through the chosen opening of the store before the reset goes on.
class BrowserThreadReportThroughAnyOpeningTwoDevicesTest
    : public ServerWinsTwoDevicesTest<KindThroughOpening> {
protected:
    ReportingOpening opening() const { return std::get<1>(GetParam()); }

    // The first device holds the item in its first state, and both devices have synced.
    void startBothDevicesWithMine() {
        kind().change(a, mine(), kind().firstState);
        a.createManager();
        ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
        b.createManager();
        ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
    }

    void changeMineRightAfterTheResetReadsIt() {
        if (opening() == ReportingOpening::AnotherEngines) otherEngine_ = a.openAgain();
        a.dataProvider->afterRead = [this, reported = false](std::string_view read) mutable {
            if (reported || read != lastResetReadOf(kind())) return;
            reported = true;
            kind().set(a, mine(), kind().changedState);
            if (opening() == ReportingOpening::AnotherProcesses) {
                reporterStatus_ =
                    reportFromAnotherProcess(a.directory.path(), kind(), mine(), kind().changedState);
                return;
            }
            SyncManager& reporting = otherEngine_ ? *otherEngine_->manager : *a.manager;
            std::thread([&] { kind().report(reporting, mine(), kind().changedState); }).join();
        };
    }

    std::unique_ptr<EngineDevice::Opening> otherEngine_;
    int reporterStatus_ = 0;
};

TEST_P(BrowserThreadReportThroughAnyOpeningTwoDevicesTest, TheChangeReachesEveryone) {
    ASSERT_NO_FATAL_FAILURE(startBothDevicesWithMine());
    ASSERT_EQ(kind().held(b, mine()), kind().firstState);

    refuseTheKindsOffset();
    changeMineRightAfterTheResetReadsIt();
    ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
    a.dataProvider->afterRead = nullptr;
    ASSERT_EQ(reporterStatus_, 0) << "the other process did not report";
    ASSERT_EQ(server.faults().calls(kPullPath), pullsBefore + 2 * kind().synchronizers);
    ASSERT_EQ(kind().held(a, mine()), kind().changedState);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(everyScopeSucceeded(a.manager->sync({kind().scope})));
        ASSERT_TRUE(everyScopeSucceeded(b.manager->sync({kind().scope})));
    }

    EXPECT_EQ(kind().held(a, mine()), kind().changedState);
    EXPECT_EQ(kind().held(b, mine()), kind().changedState);
    EXPECT_EQ(lastOnServer(mine()), kind().changedState);
}

std::vector<ServerWinsKind> kindsReportedDuringAReset() {
    auto settingsKinds = settingsScopeKinds();
    return {tabsKind(), settingsKinds[1], settingsKinds[0], historyKind("HistoryDeletions", false)};
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrowserThreadReportThroughAnyOpeningTwoDevicesTest,
                         ::testing::Combine(::testing::ValuesIn(kindsReportedDuringAReset()),
                                            ::testing::Values(ReportingOpening::TheResettingEngines,
                                                              ReportingOpening::AnotherEngines,
                                                              ReportingOpening::AnotherProcesses)),
                         caseName<KindThroughOpening>);

}  // namespace
