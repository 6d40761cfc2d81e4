/*
 * Builds a SyncManager from the collaborators a host supplies. The constructor stores them and
 * substitutes one process-wide HTTP client when none is given. Each createSyncManager call makes
 * fresh API client, repositories, encryption manager, actions receiver and data managers over
 * those stored values, then wraps them in a manager. Only after the manager exists does it install
 * the host's logger on the calling thread and run the initial import. The import's outcome becomes
 * the manager's pending-setup flag. createDataManagers gives every scope its own repository
 * instances, all reading the one shared database.
 */
#include "sync/synchronization/sync_manager_factory.h"

#include "sync/client/log.h"
#include "sync/encryption/dictionary.h"
#include "sync/encryption/encrypter.h"
#include "sync/encryption/internal_encryption_manager_impl.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/profile_api_client.h"
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"
#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/passwords/passwords_repository.h"
#include "sync/store/repository/settings/allowed_http_websites_repository.h"
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/synchronization/bookmarks/bookmarks_data_manager.h"
#include "sync/synchronization/history/history_data_manager.h"
#include "sync/synchronization/passwords/passwords_data_manager.h"
#include "sync/synchronization/settings/internal_settings_processor.h"
#include "sync/synchronization/settings/settings_data_manager.h"
#include "sync/synchronization/setup/initial_setup_performer.h"
#include "sync/synchronization/sync_actions_receiver_impl.h"
#include "sync/synchronization/tabs/tabs_data_manager.h"

namespace com::kurno::sync::synchronization {
namespace {

using data::synchronization::SyncScope;
namespace repository = data::repository;

// The process's one transport with the library's built-in settings.
std::shared_ptr<platform::PlatformHttpClient> defaultHttpClient() {
    // A function-local static is initialised once, on first call, and that initialisation is
    // thread-safe in C++11, so every factory built without a client shares this single instance.
    static const auto shared = std::make_shared<platform::PlatformHttpClient>();
    return shared;
}

}  // namespace

// Every argument but httpClient is kept as given, so a null one stays null. A null httpClient is
// replaced by the shared default.
SyncManagerFactory::SyncManagerFactory(std::shared_ptr<store::SyncDatabase> database,
                                       std::shared_ptr<data::api::EndpointUrlProvider> endpoint,
                                       std::shared_ptr<client::ClientDataProvider> dataProvider,
                                       std::shared_ptr<client::SyncActionsPerformer> actionsPerformer,
                                       std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
                                       std::shared_ptr<client::ClientSettings> clientSettings,
                                       std::shared_ptr<platform::PlatformEncrypter> encrypter,
                                       std::shared_ptr<client::ClientLogger> logger,
                                       std::shared_ptr<platform::PlatformHttpClient> httpClient)
    : database_(std::move(database)),
      endpoint_(std::move(endpoint)),
      dataProvider_(std::move(dataProvider)),
      actionsPerformer_(std::move(actionsPerformer)),
      profileInfoProvider_(std::move(profileInfoProvider)),
      clientSettings_(std::move(clientSettings)),
      encrypter_(std::move(encrypter)),
      logger_(std::move(logger)),
      httpClient_(httpClient ? std::move(httpClient) : defaultHttpClient()) {}

// Nothing built here is cached on the factory, so two calls give managers that share only the
// factory's fields. The sync manager factory test checks this for the API client, settings
// repository, receiver, encryption manager and data managers.
std::shared_ptr<SyncManager> SyncManagerFactory::createSyncManager() const {
    SyncManager::References references;
    auto profileApiClient =
        std::make_shared<data::api::ProfileApiClient>(httpClient_, profileInfoProvider_, endpoint_);
    // This one settings repository serves three uses: the encryption manager, the manager's
    // references, and the initial-setup check below. All three therefore read and write the same
    // instance.
    auto sdkSettings = std::make_shared<repository::internal::SdkSettingsRepository>(
        database_->syncManagerSettingsQueries());
    auto itemEncrypter = std::make_shared<encryption::SyncItemEncrypterImpl>(encrypter_);
    auto offsets = std::make_shared<repository::internal::OffsetRepository>(database_->offsetQueries());
    auto encrypter = std::make_shared<encryption::EncrypterImpl>(encrypter_);
    // The encryption manager gets the offset and settings repositories made just above, passed
    // dereferenced. It also gets the new profile API client and the process-wide dictionary
    // instance.
    auto encryptionManager = std::make_shared<encryption::InternalEncryptionManagerImpl>(
        profileInfoProvider_, profileApiClient, *offsets, *sdkSettings, encrypter,
        encryption::Dictionary::instance());

    references.database = database_;
    references.dataProvider = dataProvider_;
    references.actionsPerformer = actionsPerformer_;
    references.profileInfoProvider = profileInfoProvider_;
    references.endpointUrlProvider = endpoint_;
    references.clientSettings = clientSettings_;
    references.profileApiClient = std::move(profileApiClient);
    references.synchronizersFactory = std::make_shared<EntitySynchronizersFactory>();
    references.sdkSettingsRepository = sdkSettings;
    references.itemEncrypter = std::move(itemEncrypter);
    references.encryptionManager = std::move(encryptionManager);

    // The settings processor is not kept in the references. It is moved into the receiver, which
    // becomes its only holder here.
    auto processor =
        std::make_shared<impl::InternalSettingsProcessor>(dataProvider_, clientSettings_, database_);
    references.syncActionsReceiver =
        std::make_shared<SyncActionsReceiverImpl>(database_, clientSettings_, std::move(processor));
    // The remote-tabs repository is built in place and handed to the provider by value, over the
    // database's remote-tab queries.
    references.remoteTabsProvider = std::make_shared<data::provider::RemoteTabsProviderImpl>(
        repository::tabs::RemoteTabsRepository(database_->remoteTabQueries()));
    references.dataManagers = createDataManagers();

    // The references are moved into the manager, so from here on they are read back through
    // manager->references().
    auto manager = std::make_shared<SyncManager>(std::move(references));
    // From here on the thread's log lines, the import's among them, reach the host.
    client::setLogger(logger_);
    // The setup runs over the data managers the manager now holds and takes the settings
    // repository by reference. When the database is already marked as set up, it imports nothing,
    // as the factory test shows. When the import throws part way, the error is logged, what was
    // already imported stays, and the result is false. In that case the manager is still returned,
    // with the setup marked pending.
    const bool completed =
        setup::InitialSetupPerformer().perform(*sdkSettings, manager->references().dataManagers);
    manager->setInitialSetupPending(!completed);
    return manager;
}

// The two lambdas return a new repository on every call, so each data manager gets its own offset
// and settings repository instances. They all share the one database. The factory test shows that
// iterating the result yields scopes in insertion order: BOOKMARKS, HISTORY, PASSWORDS, SETTINGS,
// TABS.
SyncManager::DataManagers SyncManagerFactory::createDataManagers() const {
    auto offsets = [this] {
        return std::make_shared<repository::internal::OffsetRepository>(database_->offsetQueries());
    };
    auto sdkSettings = [this] {
        return std::make_shared<repository::internal::SdkSettingsRepository>(
            database_->syncManagerSettingsQueries());
    };
    SyncManager::DataManagers managers;
    managers.put(SyncScope::BOOKMARKS,
                 std::make_shared<impl::data::BookmarksDataManager>(
                     std::make_shared<repository::bookmarks::DeletedBookmarksRepository>(
                         database_->deletedBookmarkEntityQueries()),
                     offsets(), sdkSettings(),
                     std::make_shared<repository::bookmarks::SynchedBookmarksRepository>(
                         database_->synchedBookmarkEntityQueries())));
    managers.put(SyncScope::HISTORY,
                 std::make_shared<impl::data::HistoryDataManager>(
                     dataProvider_, clientSettings_,
                     std::make_shared<repository::history::HistoryRepository>(database_->historyQueries()),
                     offsets()));
    // The passwords repository is given both the deleted and the synched password queries, so one
    // object covers both tables.
    managers.put(SyncScope::PASSWORDS, std::make_shared<impl::data::PasswordsDataManager>(
                                           offsets(),
                                           std::make_shared<repository::passwords::PasswordsRepository>(
                                               database_->deletedPasswordEntityQueries(),
                                               database_->synchedPasswordEntityQueries()),
                                           sdkSettings()));
    managers.put(SyncScope::SETTINGS,
                 std::make_shared<impl::data::SettingsDataManager>(
                     dataProvider_,
                     std::make_shared<repository::settings::AllowedHttpWebsitesRepository>(
                         database_->allowedHttpWebsiteQueries()),
                     std::make_shared<repository::settings::AllowedPopupWebsitesRepository>(
                         database_->allowedPopupWebsiteQueries()),
                     offsets(),
                     std::make_shared<repository::settings::SettingsRepository>(database_->settingQueries(),
                                                                                clientSettings_),
                     sdkSettings()));
    // The tabs manager is the only one here given the database itself rather than a repository
    // built from its queries.
    managers.put(SyncScope::TABS,
                 std::make_shared<impl::data::TabsDataManager>(dataProvider_, clientSettings_, database_));
    return managers;
}

}  // namespace com::kurno::sync::synchronization
