#pragma once

// A device of the test profile for the engine's tests: its own database directory, its host
// (data held in memory and really changed by the engine's actions, browser settings, identity,
// logger, the libsodium test cipher) and engines built over them by the real factory, talking
// to the reference sync server on loopback.

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/tab.h"
#include "sync/data/folder_ids.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/store/db/database.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/sync_manager.h"
#include "sync/synchronization/sync_manager_factory.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/fault_script.h"
#include "testing/server/local_sync_server.h"
#include "testing/server/server_protocol.h"

namespace com::kurno::sync::synchronization::testing {

using ::kurno::testing::server::LocalSyncServer;

// The two folders every browser has: the root and the bookmarks bar under it.
inline std::vector<data::entity::Bookmark> rootAndBar() {
    return {data::entity::Bookmark(data::ROOT_FOLDER_UUID, "Bookmarks", "", std::nullopt, 10, 10, true,
                                   std::nullopt, 0),
            data::entity::Bookmark(data::DESKTOP_BOOKMARKS_BAR_UUID, "Bookmarks bar", "", std::nullopt, 10,
                                   10, true, data::ROOT_FOLDER_UUID, 0)};
}

// A host whose data provider can be made to fail, for imports that break part-way, or to do the
// browser's own work while the engine waits on a read.
class FailingDataProvider final : public client::ClientDataProvider {
public:
    explicit FailingDataProvider(std::shared_ptr<::kurno::testing::InMemoryDataProvider> data)
        : data_(std::move(data)) {}

    bool failHistory = false;
    bool failPopupWebsites = false;
    // Called at the start of every read, with the read's name ("getHistory"), before it takes its
    // answer.
    std::function<void(std::string_view read)> beforeRead;
    // Called at the end of every read that answers, once it has taken its answer.
    std::function<void(std::string_view read)> afterRead;

    std::vector<data::entity::AllowedHttpWebsite> getAllAllowedHttpWebsites() override {
        startRead("getAllAllowedHttpWebsites");
        return endRead("getAllAllowedHttpWebsites", data_->getAllAllowedHttpWebsites());
    }
    std::vector<data::entity::AllowedPopupWebsite> getAllAllowedPopupWebsites() override {
        startRead("getAllAllowedPopupWebsites");
        if (failPopupWebsites) throw std::runtime_error("the host's pop-up sites are not readable");
        return endRead("getAllAllowedPopupWebsites", data_->getAllAllowedPopupWebsites());
    }
    std::vector<data::entity::Bookmark> getAllBookmarks() override {
        startRead("getAllBookmarks");
        return endRead("getAllBookmarks", data_->getAllBookmarks());
    }
    std::vector<data::entity::Password> getAllPasswords() override {
        startRead("getAllPasswords");
        return endRead("getAllPasswords", data_->getAllPasswords());
    }
    std::vector<data::entity::History> getHistory(int32_t maxCount) override {
        startRead("getHistory");
        if (failHistory) throw std::runtime_error("the host's history is not readable");
        return endRead("getHistory", data_->getHistory(maxCount));
    }
    std::vector<data::entity::Tab> getTabs(int32_t maxCount) override {
        startRead("getTabs");
        return endRead("getTabs", data_->getTabs(maxCount));
    }

private:
    void startRead(std::string_view read) const {
        if (beforeRead) beforeRead(read);
    }
    template <class Answer>
    Answer endRead(std::string_view read, Answer answer) const {
        if (afterRead) afterRead(read);
        return answer;
    }

    std::shared_ptr<::kurno::testing::InMemoryDataProvider> data_;
};

class EngineDevice {
public:
    EngineDevice(LocalSyncServer& server, const std::string& deviceId,
                 platform::HttpTimeouts timeouts = LocalSyncServer::shortTimeouts())
        : profile(std::make_shared<::kurno::testing::FakeProfileInfoProvider>(
              LocalSyncServer::kProfileId, LocalSyncServer::kToken, deviceId)),
          server_(server),
          timeouts_(timeouts) {
        syncDatabase = database.open(store::testing::kDatabaseName, directory.path());
    }
    EngineDevice(const EngineDevice&) = delete;
    EngineDevice& operator=(const EngineDevice&) = delete;

    SyncManagerFactory factory() { return factoryOver(syncDatabase); }

    // A new engine over this device's database, as a host builds one.
    std::shared_ptr<SyncManager> createManager() {
        manager = factory().createSyncManager();
        return manager;
    }

    // An engine over an opening of this device's store of its own, on the same host, as a browser
    // whose engines run on several threads gives each thread.
    struct Opening {
        data::db::Database database;
        std::shared_ptr<SyncManager> manager;
    };
    std::unique_ptr<Opening> openAgain() {
        auto opening = std::make_unique<Opening>();
        opening->manager =
            factoryOver(opening->database.open(store::testing::kDatabaseName, directory.path()))
                .createSyncManager();
        return opening;
    }

    data::repository::internal::OffsetRepository offsets() const {
        return data::repository::internal::OffsetRepository(syncDatabase->offsetQueries());
    }
    data::repository::internal::SdkSettingsRepository sdkSettings() const {
        return data::repository::internal::SdkSettingsRepository(syncDatabase->syncManagerSettingsQueries());
    }

    store::testing::TemporaryDirectory directory;
    data::db::Database database;
    std::shared_ptr<store::SyncDatabase> syncDatabase;
    std::shared_ptr<::kurno::testing::InMemoryDataProvider> data =
        std::make_shared<::kurno::testing::InMemoryDataProvider>();
    std::shared_ptr<FailingDataProvider> dataProvider = std::make_shared<FailingDataProvider>(data);
    std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> performer =
        std::make_shared<::kurno::testing::ApplyingActionsPerformer>(*data);
    std::shared_ptr<::kurno::testing::FakeClientSettings> settings =
        std::make_shared<::kurno::testing::FakeClientSettings>();
    std::shared_ptr<::kurno::testing::FakeProfileInfoProvider> profile;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
    std::shared_ptr<::kurno::testing::cipher::TestCipherContext> cipher =
        std::make_shared<::kurno::testing::cipher::TestCipherContext>();
    std::shared_ptr<platform::PlatformEncrypter> encrypter = std::make_shared<platform::PlatformEncrypter>(
        &kurno_test_cipher_encrypt, cipher.get(), &kurno_test_cipher_decrypt, cipher.get(),
        &kurno_test_cipher_generate_public_key, cipher.get(), &kurno_test_cipher_read_string,
        &kurno_test_cipher_free_string);
    std::shared_ptr<SyncManager> manager;

private:
    SyncManagerFactory factoryOver(std::shared_ptr<store::SyncDatabase> store) {
        return SyncManagerFactory(
            std::move(store), std::make_shared<data::api::EndpointUrlProviderImpl>(server_.baseUrl()),
            dataProvider, performer, profile, settings, encrypter, logger, server_.client(timeouts_));
    }

    LocalSyncServer& server_;
    platform::HttpTimeouts timeouts_;
};

// Whether every scope's run of the sync succeeded.
inline bool everyScopeSucceeded(const data::synchronization::SyncResult& result) {
    return std::ranges::all_of(result.scopeResults(), [](const auto& scope) { return scope.isSuccessful(); });
}

// Every scope, as a host syncs them all in one call.
inline const std::vector<data::synchronization::SyncScope> kAllScopes = {
    data::synchronization::SyncScope::BOOKMARKS, data::synchronization::SyncScope::HISTORY,
    data::synchronization::SyncScope::SETTINGS, data::synchronization::SyncScope::TABS,
    data::synchronization::SyncScope::PASSWORDS};

// Two devices of one profile as the two-device engine tests start them: A holds a folder with a
// bookmark in it, a history entry, a password whose secret is secretOfA and a site on each list;
// B a history entry, an open tab and a password whose secret is secretOfB; both have the root
// and the bookmarks bar. B logs into A's log, so that the session has one log whichever device's
// engine was built last.
inline void seedTwoDevices(EngineDevice& a, EngineDevice& b, const std::string& secretOfA,
                           const std::string& secretOfB) {
    using data::entity::Password;
    a.data->bookmarks = rootAndBar();
    a.data->bookmarks.emplace_back("fa", "Reading", "", std::nullopt, 100, 100, true, data::ROOT_FOLDER_UUID,
                                   1);
    a.data->bookmarks.emplace_back("ba", "Docs", "https://docs.example/", std::nullopt, 110, 110, false, "fa",
                                   0);
    a.data->history = {data::entity::History("ha", "Alpha", "https://alpha.example/", 1000)};
    a.data->passwords = {Password("pa", "bank.example", "alice", secretOfA, 1200)};
    a.data->allowedPopupWebsites = {data::entity::AllowedPopupWebsite("pop.example")};
    a.data->allowedHttpWebsites = {data::entity::AllowedHttpWebsite("plain.example")};

    b.data->bookmarks = rootAndBar();
    b.data->history = {data::entity::History("hb", "Beta", "https://beta.example/", 2000)};
    b.data->tabs = {
        data::entity::Tab("tb", "Beta tab", "https://beta.example/tab", "device-B", "Laptop B", 0)};
    b.data->passwords = {Password("pb", "mail.example", "bob", secretOfB, 2200)};
    b.logger = a.logger;
}

// The names the engine's tests use most, for a using-directive at the top of each.
namespace names {
using data::entity::AllowedHttpWebsite;
using data::entity::AllowedPopupWebsite;
using data::entity::Bookmark;
using data::entity::History;
using data::entity::Password;
using data::entity::Tab;
using data::synchronization::SyncResult;
using data::synchronization::SyncScope;
using ::kurno::testing::server::Fault;
using ::kurno::testing::server::FaultScript;
using ::kurno::testing::server::WireItem;
using testing::EngineDevice;
using testing::everyScopeSucceeded;
using testing::kAllScopes;
using testing::LocalSyncServer;
}  // namespace names

}  // namespace com::kurno::sync::synchronization::testing
