/*
 * Builds one test device whose repositories all read and write a single database opened in a
 * temporary directory, with a clock that reads the public field now. Each call to synchronizer()
 * assembles a new PasswordsSynchronizer from the same repositories and host fakes, so runs share
 * only what those objects hold. Every SQL statement the database driver runs is recorded, so tests
 * can count them afterwards.
 */
#pragma once

// One browser profile on one device for the password sync tests: its own encrypted sync
// database, its host's passwords in memory and its own clock, and a new synchronizer for every
// run against the reference server.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/passwords/passwords_synchronizer.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/server/local_sync_server.h"

namespace com::kurno::sync::synchronization::impl::testing {

using ::kurno::testing::server::LocalSyncServer;
using sync::data::repository::internal::OffsetRepository;
using sync::data::repository::internal::SdkSettingsRepository;
using sync::data::repository::passwords::PasswordsRepository;

// Each device's clock starts at this value until a test assigns now.
constexpr int64_t kClock = 1'700'000'000'000;

class PasswordsDevice {
public:
    PasswordsDevice(LocalSyncServer& server, const std::string& deviceId,
                    std::shared_ptr<encryption::SyncItemEncrypter> encrypter = nullptr)
        : server_(server),
          encrypter_(std::move(encrypter)),
          db_(database_.open(store::testing::kDatabaseName, directory_.path())),
          profile_(std::make_shared<::kurno::testing::FakeProfileInfoProvider>(
              LocalSyncServer::kProfileId, LocalSyncServer::kToken, deviceId)) {
        // The source reads now on every call, so a test moves this device's clock by assigning
        // now, without touching other devices.
        time->setTimeSource([this] { return now; });
        database_.driver()->setStatementObserver(
            [this](std::string_view sql) { statements.emplace_back(sql); });
    }

    // A new API client and endpoint provider are built on each call, against the server's current
    // base URL and this device's profile.
    std::shared_ptr<PasswordsSynchronizer> synchronizer() {
        auto api = std::make_shared<sync::data::api::ProfileApiClient>(
            server_.client(), profile_,
            std::make_shared<sync::data::api::EndpointUrlProviderImpl>(server_.baseUrl()));
        return std::make_shared<PasswordsSynchronizer>(
            api, encrypter_, offsets, passwords, hostData, performer, settings,
            std::make_shared<merge::passwords::PasswordsServerStateCalculator>(),
            std::make_shared<merge::passwords::PasswordsMerger>(), time);
    }

    bool sync() { return synchronizer()->performSync(); }

    // The uuids come in the order getSynchronizedState returns its rows.
    std::vector<std::string> snapshotUuids() const {
        std::vector<std::string> uuids;
        for (const auto& row : passwords->getSynchronizedState())
            uuids.push_back(row.uuid());
        return uuids;
    }

    // A statement counts when it starts with prefix and names table anywhere: with prefix "INSERT"
    // and table "x", both "INSERT INTO x" and "INSERT INTO y SELECT FROM x" count once each.
    int countStatements(std::string_view prefix, std::string_view table) const {
        int found = 0;
        for (const auto& each : statements)
            found += each.starts_with(prefix) && each.find(table) != std::string::npos ? 1 : 0;
        return found;
    }

private:
    // Held by reference, so the server must outlive the device.
    LocalSyncServer& server_;
    std::shared_ptr<encryption::SyncItemEncrypter> encrypter_;
    store::testing::TemporaryDirectory directory_;
    sync::data::db::Database database_;
    // Declared after directory_ and database_, so both exist before the constructor opens the
    // database into it.
    std::shared_ptr<store::SyncDatabase> db_;
    std::shared_ptr<::kurno::testing::FakeProfileInfoProvider> profile_;

public:
    int64_t now = kClock;
    std::vector<std::string> statements;
    std::shared_ptr<platform::Time> time = std::make_shared<platform::Time>();
    // These repositories are initialized after db_ because they are declared below it; moving them
    // above db_ would read it before it is opened.
    std::shared_ptr<OffsetRepository> offsets = std::make_shared<OffsetRepository>(db_->offsetQueries());
    std::shared_ptr<PasswordsRepository> passwords = std::make_shared<PasswordsRepository>(
        db_->deletedPasswordEntityQueries(), db_->synchedPasswordEntityQueries());
    std::shared_ptr<SdkSettingsRepository> settings =
        std::make_shared<SdkSettingsRepository>(db_->syncManagerSettingsQueries());
    std::shared_ptr<::kurno::testing::InMemoryDataProvider> hostData =
        std::make_shared<::kurno::testing::InMemoryDataProvider>();
    // The performer applies actions to *hostData, which is declared first and so exists when the
    // performer is built.
    std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> performer =
        std::make_shared<::kurno::testing::ApplyingActionsPerformer>(*hostData);
};

}  // namespace com::kurno::sync::synchronization::impl::testing
