/*
 * Builds the fixtures the synchronizer tests share, around SyncDevice and SynchronizerKind.
 * SyncDevice owns a device's database, fakes and API client, and builds repositories and
 * synchronizers over them on demand, so state lives only in the database and the fakes.
 * SynchronizerKind bundles one entity's lambdas, each taking a device, so a parameterized test can
 * drive any kind the same way. allSynchronizerKinds lists the five kinds, synchronizerKindsWhere
 * filters them for narrower suites, runOf wraps each synchronizer in a SynchronizerRun, and
 * ScopedClock fixes the time source for the test's scope.
 */
#pragma once

// Helpers for the synchronizers' tests: one device of a profile (its own encrypted sync database,
// the host's fakes, new repositories and synchronizers on every call, as the engine builds them
// for each run) against the reference sync server, and the synchronizers described side by side
// for the tests where they behave alike.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sync/client/client_settings.h"
#include "sync/client/settings/client_settings_applier.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/merge/allowed_websites_mergers.h"
#include "sync/merge/settings_merger.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/time.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/settings/allowed_http_websites_repository.h"
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/history/history_synchronizer.h"
#include "sync/synchronization/settings/settings_synchronizer.h"
#include "sync/synchronization/site_lists/allowed_http_websites_synchronizer.h"
#include "sync/synchronization/site_lists/allowed_popup_websites_synchronizer.h"
#include "sync/synchronization/tabs/tabs_synchronizer.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/server/local_sync_server.h"

namespace com::kurno::sync::synchronization::impl::testing {

using ::kurno::testing::server::LocalSyncServer;
using ::kurno::testing::server::WireItem;
namespace repository = sync::data::repository;

// One device of the test profile.
class SyncDevice {
public:
    // Members are initialized in declaration order, not in the order of this list. directory and
    // database come before db, profile before the api client that setTimeouts builds in the body,
    // and data before host. Reordering the declarations would hand a member something not yet
    // built.
    SyncDevice(LocalSyncServer& server, std::string deviceId)
        : server_(server),
          db(database.open(store::testing::kDatabaseName, directory.path())),
          profile(std::make_shared<::kurno::testing::FakeProfileInfoProvider>(
              LocalSyncServer::kProfileId, LocalSyncServer::kToken, std::move(deviceId))),
          host(std::make_shared<::kurno::testing::ApplyingActionsPerformer>(data)),
          performer(host),
          settings(std::make_shared<::kurno::testing::FakeClientSettings>()) {
        setTimeouts(LocalSyncServer::shortTimeouts());
    }

    // Replaces the API client. Synchronizers built after the call use the new timeouts, while
    // those built earlier keep the client they were given.
    void setTimeouts(platform::HttpTimeouts timeouts) {
        api = std::make_shared<sync::data::api::ProfileApiClient>(
            server_.client(timeouts), profile,
            std::make_shared<sync::data::api::EndpointUrlProviderImpl>(server_.baseUrl()));
    }

    // Repositories, new on every call.
    std::shared_ptr<repository::internal::OffsetRepository> offsets() const {
        // Every repository is new but reads the same database, so what one call stores the next
        // call sees, as with a new run.
        return std::make_shared<repository::internal::OffsetRepository>(db->offsetQueries());
    }
    std::shared_ptr<repository::history::HistoryRepository> history() const {
        return std::make_shared<repository::history::HistoryRepository>(db->historyQueries());
    }
    std::shared_ptr<repository::tabs::LocalTabsRepository> localTabs() const {
        return std::make_shared<repository::tabs::LocalTabsRepository>(db->localTabQueries());
    }
    std::shared_ptr<repository::tabs::RemoteTabsRepository> remoteTabs() const {
        return std::make_shared<repository::tabs::RemoteTabsRepository>(db->remoteTabQueries());
    }
    std::shared_ptr<repository::settings::AllowedPopupWebsitesRepository> popupWebsites() const {
        return std::make_shared<repository::settings::AllowedPopupWebsitesRepository>(
            db->allowedPopupWebsiteQueries());
    }
    std::shared_ptr<repository::settings::AllowedHttpWebsitesRepository> httpWebsites() const {
        return std::make_shared<repository::settings::AllowedHttpWebsitesRepository>(
            db->allowedHttpWebsiteQueries());
    }
    std::shared_ptr<repository::internal::SdkSettingsRepository> sdkSettings() const {
        return std::make_shared<repository::internal::SdkSettingsRepository>(
            db->syncManagerSettingsQueries());
    }
    std::shared_ptr<repository::settings::SettingsRepository> pendingSettings() const {
        return std::make_shared<repository::settings::SettingsRepository>(db->settingQueries(), settings);
    }

    // Synchronizers, new on every call.
    std::shared_ptr<HistorySynchronizer> historySynchronizer() const {
        // The history synchronizer also gets the raw history queries, which it uses for the outbox
        // clean-up transaction.
        return std::make_shared<HistorySynchronizer>(api, offsets(), history(), performer,
                                                     db->historyQueries());
    }
    std::shared_ptr<TabsSynchronizer> tabsSynchronizer() const {
        // Tabs get no performer, so a refusing host does not touch them.
        return std::make_shared<TabsSynchronizer>(api, offsets(), localTabs(), remoteTabs());
    }
    std::shared_ptr<AllowedPopupWebsitesSynchronizer> popupWebsitesSynchronizer() const {
        return std::make_shared<AllowedPopupWebsitesSynchronizer>(
            api, offsets(), popupWebsites(), performer, std::make_shared<merge::AllowedPopupWebsitesMerger>(),
            sdkSettings());
    }
    std::shared_ptr<AllowedHttpWebsitesSynchronizer> httpWebsitesSynchronizer() const {
        return std::make_shared<AllowedHttpWebsitesSynchronizer>(
            api, offsets(), httpWebsites(), performer, std::make_shared<merge::AllowedHttpWebsitesMerger>(),
            sdkSettings());
    }
    std::shared_ptr<SettingsSynchronizer> settingsSynchronizer() const {
        // The same FakeClientSettings serves the pending-settings repository, the applier and the
        // synchronizer. A value applied by the run is therefore what the next repository reads.
        return std::make_shared<SettingsSynchronizer>(
            api, offsets(), pendingSettings(), settings, std::make_shared<ClientSettingsApplier>(settings),
            std::make_shared<merge::SettingsMerger>(), sdkSettings());
    }

    // Every stored remote tab as (uuid, deviceUuid, isDeleted), in the table's order.
    std::vector<std::string> remoteTabRows() const {
        std::vector<std::string> rows;
        for (const auto& row : db->remoteTabQueries().getAllTabs().executeAsList())
            rows.push_back(row.uuid() + "@" + row.deviceUuid() + (row.isDeleted() ? " deleted" : ""));
        return rows;
    }

private:
    // The device holds the server by reference, so the server must outlive it; the test fixtures
    // declare the server first.
    LocalSyncServer& server_;

public:
    store::testing::TemporaryDirectory directory;
    sync::data::db::Database database;
    std::shared_ptr<store::SyncDatabase> db;
    std::shared_ptr<::kurno::testing::FakeProfileInfoProvider> profile;
    std::shared_ptr<sync::data::api::ProfileApiClient> api;
    ::kurno::testing::InMemoryDataProvider data;
    std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> host;
    // The appliers the synchronizers are given: the host unless a test puts another in.
    std::shared_ptr<client::SyncActionsPerformer> performer;
    std::shared_ptr<::kurno::testing::FakeClientSettings> settings;
};

// Gives the calling thread's clock a source for one scope: by default every reading one
// millisecond after the last, from 1,000,000.
class ScopedClock {
public:
    explicit ScopedClock(platform::Time::TimeSource source = nullptr) {
        // The default source counts up from its own captured value: the first reading is
        // 1,000,000, the second 1,000,001.
        if (!source) source = [now = int64_t{1'000'000}]() mutable { return now++; };
        platform::Time::instance()->setTimeSource(std::move(source));
    }
    // Clears the source on leaving the scope. Copying is deleted, so no second object can clear it
    // early or twice.
    ~ScopedClock() { platform::Time::instance()->setTimeSource(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// One synchronizer's run, whatever its kind of action.
struct SynchronizerRun {
    // Kept as the base type, so tests can call shared members such as toString and itemEncrypter
    // whatever the kind.
    std::shared_ptr<EntitySynchronizerBase> synchronizer;
    std::function<bool()> performSync;
};

template <class Synchronizer>
SynchronizerRun runOf(std::shared_ptr<Synchronizer> synchronizer) {
    // The lambda keeps the typed pointer, which calls the kind's own performSync and keeps the
    // synchronizer alive as long as the run.
    return {synchronizer, [synchronizer] { return synchronizer->performSync(); }};
}

template <class Row>
std::vector<std::string> uuidsOfRows(const std::vector<Row>& rows) {
    // Keeps the rows' order, which the tests compare against the server's order.
    std::vector<std::string> uuids;
    for (const auto& row : rows)
        uuids.push_back(row.uuid());
    return uuids;
}

// The settings a test changes locally, by number: boolean keys, so that any value fits.
inline sync::data::settings::SettingKey settingKeyNumber(int number) {
    using sync::data::settings::SettingKey;
    static const SettingKey keys[] = {SettingKey::AD_BLOCK_ENABLED, SettingKey::DO_NOT_TRACK_ENABLED,
                                      SettingKey::CRASH_REPORTING_ENABLED, SettingKey::ACCEPTABLE_ADS_ENABLED,
                                      SettingKey::HTTPS_EVERYWHERE_ENABLED};
    // Numbers wrap every five keys: 0 and 5 both give AD_BLOCK_ENABLED, and 7 gives
    // CRASH_REPORTING_ENABLED. More than five local changes therefore reuse keys.
    return keys[number % 5];
}

inline std::string settingKeyName(sync::data::settings::SettingKey key) {
    // Indexes the enum's name table by the key's underlying value.
    return std::string(
        util::EnumDescriptor<sync::data::settings::SettingKey>::names[static_cast<size_t>(key)]);
}

// One of the synchronizers, for the tests where they behave alike.
struct SynchronizerKind {
    std::string name;
    std::string entity;
    // The outbox table, as its statements name it.
    std::string outboxTable;
    // Whether the host's applier decides the run (history and the website lists).
    bool hostDecides;
    // Builds a fresh run on each call, as the engine does for each synchronization.
    std::function<SynchronizerRun(const SyncDevice&)> make;
    // Puts local change `number` into the device's outbox.
    std::function<void(const SyncDevice&, int number)> changeLocally;
    // The uuids of the outbox rows, which are the uuids their items travel under.
    std::function<std::vector<std::string>(const SyncDevice&)> pendingUuids;
    // nullopt when no offset is stored, which is what a failed first run must leave.
    std::function<std::optional<std::string>(const SyncDevice&)> storedOffset;
    // What another device of the profile pushed as its change `number`.
    std::function<WireItem(int number)> remoteItem;
};

inline void PrintTo(const SynchronizerKind& kind, std::ostream* out) {
    *out << kind.name;
}

inline sync::data::entity::History historyEntry(int number) {
    // The uuid is "h" plus the number. Remote entries use 100 plus the number, so remoteItem(0) is
    // h100, apart from local changes numbered below 100.
    return sync::data::entity::History("h" + std::to_string(number), "Page " + std::to_string(number),
                                       "https://example.org/" + std::to_string(number),
                                       1'700'000'000'000 + number);
}

inline sync::data::entity::Tab tabOf(const std::string& deviceUuid, int number) {
    // The uuid starts with the device's uuid. Local tabs use the device's own id and remote tabs
    // "device-Z", so their uuids never meet.
    return sync::data::entity::Tab(
        deviceUuid + "-t" + std::to_string(number), "Tab " + std::to_string(number),
        "https://example.org/tab/" + std::to_string(number), deviceUuid, "Laptop of " + deviceUuid, number);
}

inline std::vector<SynchronizerKind> allSynchronizerKinds() {
    using sync::data::EntityTypeName;
    // The order is History, Tabs, PopupWebsites, HttpWebsites, Settings. hostDecides is true for
    // History and the two website lists, and each call builds a new vector.
    return {
        {"History", EntityTypeName::HISTORY, "PendingHistoryChangeEntity", true,
         [](const SyncDevice& device) { return runOf(device.historySynchronizer()); },
         [](const SyncDevice& device, int number) {
             device.history()->insert({historyEntry(number)}, false);
         },
         [](const SyncDevice& device) { return uuidsOfRows(device.history()->getAll()); },
         [](const SyncDevice& device) { return device.offsets()->historyOffset(); },
         [](int number) {
             const auto entry = historyEntry(100 + number);
             // remoteItem sends the entry under its own uuid, the uuid the server lists and the
             // tests compare.
             return WireItem{entry.uuid(), EntityTypeName::HISTORY, sync::data::adapter::toJsonString(entry)};
         }},
        {"Tabs", EntityTypeName::TAB, "LocalTab", false,
         [](const SyncDevice& device) { return runOf(device.tabsSynchronizer()); },
         [](const SyncDevice& device, int number) {
             device.localTabs()->insert({tabOf(device.profile->getDeviceId(), number)}, false);
         },
         [](const SyncDevice& device) { return uuidsOfRows(device.localTabs()->getAll()); },
         [](const SyncDevice& device) { return device.offsets()->tabsOffset(); },
         [](int number) {
             const auto tab = tabOf("device-Z", number);
             return WireItem{tab.uuid(), EntityTypeName::TAB, sync::data::adapter::toJsonString(tab)};
         }},
        {"PopupWebsites", EntityTypeName::ALLOWED_POPUP_WEBSITE, "AllowedPopupWebsite", true,
         [](const SyncDevice& device) { return runOf(device.popupWebsitesSynchronizer()); },
         [](const SyncDevice& device, int number) {
             device.popupWebsites()->insert(
                 {sync::data::entity::AllowedPopupWebsite("popup" + std::to_string(number) + ".org")});
         },
         [](const SyncDevice& device) { return uuidsOfRows(device.popupWebsites()->getAll()); },
         [](const SyncDevice& device) { return device.offsets()->allowedPopupWebsitesOffset(); },
         [](int number) {
             const sync::data::entity::AllowedPopupWebsite site("remote-popup" + std::to_string(number) +
                                                                ".org");
             // Website lists travel under their host name, so the host is the item's uuid.
             return WireItem{site.host(), EntityTypeName::ALLOWED_POPUP_WEBSITE,
                             sync::data::adapter::toJsonString(site)};
         }},
        {"HttpWebsites", EntityTypeName::ALLOWED_HTTP_WEBSITE, "AllowedHttpWebsite", true,
         [](const SyncDevice& device) { return runOf(device.httpWebsitesSynchronizer()); },
         [](const SyncDevice& device, int number) {
             device.httpWebsites()->insert(
                 {sync::data::entity::AllowedHttpWebsite("http" + std::to_string(number) + ".org")});
         },
         [](const SyncDevice& device) { return uuidsOfRows(device.httpWebsites()->getAll()); },
         [](const SyncDevice& device) { return device.offsets()->allowedHttpWebsitesOffset(); },
         [](int number) {
             const sync::data::entity::AllowedHttpWebsite site("remote-http" + std::to_string(number) +
                                                               ".org");
             return WireItem{site.host(), EntityTypeName::ALLOWED_HTTP_WEBSITE,
                             sync::data::adapter::toJsonString(site)};
         }},
        {"Settings", EntityTypeName::SETTING, "Setting", false,
         [](const SyncDevice& device) { return runOf(device.settingsSynchronizer()); },
         [](const SyncDevice& device, int number) {
             device.pendingSettings()->insert(settingKeyNumber(number));
         },
         [](const SyncDevice& device) { return uuidsOfRows(device.pendingSettings()->getAll()); },
         [](const SyncDevice& device) { return device.offsets()->settingsOffset(); },
         [](int number) {
             // Uses key number + 2, so remoteItem(0) is CRASH_REPORTING_ENABLED. That differs from
             // local changes 0 and 1, AD_BLOCK_ENABLED and DO_NOT_TRACK_ENABLED, which the tests
             // queue.
             const sync::data::entity::Setting setting(settingKeyName(settingKeyNumber(number + 2)),
                                                       sync::data::entity::SettingType::BoolType, "true");
             return WireItem{setting.key(), EntityTypeName::SETTING,
                             sync::data::adapter::toJsonString(setting)};
         }},
    };
}

// The kinds for which `keep` answers true, in the same order.
template <class Keep>
std::vector<SynchronizerKind> synchronizerKindsWhere(Keep keep) {
    std::vector<SynchronizerKind> kept;
    // The range-for keeps the returned temporary alive through the loop. Each call yields a fresh
    // vector, so moving its kinds out takes nothing from other callers.
    for (auto& kind : allSynchronizerKinds())
        if (keep(kind)) kept.push_back(std::move(kind));
    return kept;
}

}  // namespace com::kurno::sync::synchronization::impl::testing
