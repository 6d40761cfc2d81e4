#include "examples/demo/demo_engine.h"

#include <cstdio>
#include <functional>

#include "sync/client/log.h"
#include "sync/client/settings/client_settings_applier.h"
#include "sync/encryption/encrypter.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/merge/allowed_websites_mergers.h"
#include "sync/merge/passwords/passwords_merger.h"
#include "sync/merge/passwords/passwords_server_state_calculator.h"
#include "sync/merge/settings_merger.h"
#include "sync/platform/time.h"
#include "sync/store/provider/remote_tabs_provider_impl.h"
#include "sync/synchronization/impl/allowed_http_websites_synchronizer.h"
#include "sync/synchronization/impl/allowed_popup_websites_synchronizer.h"
#include "sync/synchronization/impl/bookmarks_synchronizer.h"
#include "sync/synchronization/impl/history_synchronizer.h"
#include "sync/synchronization/impl/internal_settings_processor.h"
#include "sync/synchronization/impl/passwords_synchronizer.h"
#include "sync/synchronization/impl/settings_synchronizer.h"
#include "sync/synchronization/impl/tabs_synchronizer.h"

// After the synchronizers: once the data managers' namespace impl::data is declared, the
// synchronizers' headers would take their "data::" for it.
#include "sync/synchronization/impl/data/bookmarks_data_manager.h"
#include "sync/synchronization/impl/data/history_data_manager.h"
#include "sync/synchronization/impl/data/passwords_data_manager.h"
#include "sync/synchronization/impl/data/settings_data_manager.h"
#include "sync/synchronization/impl/data/tabs_data_manager.h"

namespace kurno::demo {

namespace kurnosync = com::kurno::sync;
namespace repository = kurnosync::data::repository;
namespace managers = kurnosync::synchronization::impl::data;
using kurnosync::data::synchronization::EncryptionError;
using kurnosync::data::synchronization::SyncResult;
using kurnosync::data::synchronization::SyncScope;
using kurnosync::data::synchronization::SyncScopeResult;
using kurnosync::synchronization::EntitySynchronizerBase;
using namespace kurnosync::synchronization::impl;

namespace {

void printStackTrace(const std::exception& error) {
    const std::string trace = kurnosync::util::exceptionStackTrace(error);
    std::fwrite(trace.data(), 1, trace.size(), stderr);
}

// One synchronizer run turned into its scope result, as the engine's manager does.
SyncScopeResult runOne(SyncScope scope, const std::function<bool()>& performSync) {
    try {
        return SyncScopeResult(scope, performSync(), false, std::nullopt);
    } catch (const EntitySynchronizerBase::InvalidEncryptionKeyException& error) {
        printStackTrace(error);
        return SyncScopeResult(scope, false, false, EncryptionError::VALID_ENCRYPTION_KEY_NOT_FOUND);
    } catch (const EntitySynchronizerBase::EncryptionKeyDeletedException& error) {
        printStackTrace(error);
        return SyncScopeResult(scope, false, false, EncryptionError::ENCRYPTION_KEY_DISABLED);
    } catch (const EntitySynchronizerBase::InvalidOffsetException& error) {
        printStackTrace(error);
        return SyncScopeResult(scope, false, true, std::nullopt);
    } catch (const std::exception& error) {
        printStackTrace(error);
        kurnosync::client::logError("Sync error! failed with exception [" +
                                    kurnosync::util::exceptionText(error) + "].");
        return SyncScopeResult(scope, false, false, std::nullopt);
    }
}

template <class Synchronizer>
std::function<bool()> runOf(std::shared_ptr<Synchronizer> synchronizer) {
    return [synchronizer] { return synchronizer->performSync(); };
}

}  // namespace

DemoEngine::DemoEngine(Parts parts) : parts_(std::move(parts)) {
    auto& db = *parts_.database;
    itemEncrypter_ = std::make_shared<kurnosync::encryption::SyncItemEncrypterImpl>(parts_.encrypter);
    encryption_ = std::make_shared<kurnosync::encryption::InternalEncryptionManagerImpl>(
        parts_.profile, parts_.api, repository::internal::OffsetRepository(db.offsetQueries()),
        repository::internal::SdkSettingsRepository(db.syncManagerSettingsQueries()),
        std::make_shared<kurnosync::encryption::EncrypterImpl>(parts_.encrypter));
    receiver_ = std::make_shared<kurnosync::synchronization::SyncActionsReceiverImpl>(
        parts_.database, parts_.settings,
        std::make_shared<InternalSettingsProcessor>(parts_.data, parts_.settings, parts_.database));
    auto offsets = [&] {
        return std::make_shared<repository::internal::OffsetRepository>(db.offsetQueries());
    };
    auto sdkSettings = [&] {
        return std::make_shared<repository::internal::SdkSettingsRepository>(db.syncManagerSettingsQueries());
    };
    dataManagers_ = {
        std::make_shared<managers::BookmarksDataManager>(
            std::make_shared<repository::bookmarks::DeletedBookmarksRepository>(
                db.deletedBookmarkEntityQueries()),
            offsets(), sdkSettings(),
            std::make_shared<repository::bookmarks::SynchedBookmarksRepository>(
                db.synchedBookmarkEntityQueries())),
        std::make_shared<managers::HistoryDataManager>(
            parts_.data, parts_.settings,
            std::make_shared<repository::history::HistoryRepository>(db.historyQueries()), offsets()),
        std::make_shared<managers::PasswordsDataManager>(
            offsets(),
            std::make_shared<repository::passwords::PasswordsRepository>(db.deletedPasswordEntityQueries(),
                                                                         db.synchedPasswordEntityQueries()),
            sdkSettings()),
        std::make_shared<managers::SettingsDataManager>(
            parts_.data,
            std::make_shared<repository::settings::AllowedHttpWebsitesRepository>(
                db.allowedHttpWebsiteQueries()),
            std::make_shared<repository::settings::AllowedPopupWebsitesRepository>(
                db.allowedPopupWebsiteQueries()),
            offsets(),
            std::make_shared<repository::settings::SettingsRepository>(db.settingQueries(), parts_.settings)),
        std::make_shared<managers::TabsDataManager>(parts_.data, parts_.settings, parts_.database),
    };
    importOnce();
}

void DemoEngine::importOnce() {
    const repository::internal::SdkSettingsRepository settings(parts_.database->syncManagerSettingsQueries());
    if (settings.isInitialSetupCompleted()) return;
    kurnosync::client::logInfo("Performing initial setup...");
    for (const auto& manager : dataManagers_)
        manager->performInitialSetup();
    settings.setIsInitialSetupCompleted(true);
}

SyncResult DemoEngine::sync(const std::vector<SyncScope>& scopes) {
    auto& db = *parts_.database;
    auto offsets = [&] {
        return std::make_shared<repository::internal::OffsetRepository>(db.offsetQueries());
    };
    auto sdkSettings = [&] {
        return std::make_shared<repository::internal::SdkSettingsRepository>(db.syncManagerSettingsQueries());
    };
    std::vector<SyncScopeResult> results;
    for (const SyncScope scope : scopes) {
        std::vector<std::function<bool()>> runs;
        switch (scope) {
            case SyncScope::BOOKMARKS:
                runs.push_back(runOf(std::make_shared<BookmarksSynchronizer>(
                    parts_.api, offsets(),
                    std::make_shared<repository::bookmarks::SynchedBookmarksRepository>(
                        db.synchedBookmarkEntityQueries()),
                    parts_.data, parts_.performer, sdkSettings(),
                    std::make_shared<repository::bookmarks::DeletedBookmarksRepository>(
                        db.deletedBookmarkEntityQueries()),
                    std::make_shared<BookmarksServerStateCalculator>())));
                break;
            case SyncScope::HISTORY:
                runs.push_back(runOf(std::make_shared<HistorySynchronizer>(
                    parts_.api, offsets(),
                    std::make_shared<repository::history::HistoryRepository>(db.historyQueries()),
                    parts_.performer)));
                break;
            case SyncScope::SETTINGS:
                runs.push_back(runOf(std::make_shared<SettingsSynchronizer>(
                    parts_.api, offsets(),
                    std::make_shared<repository::settings::SettingsRepository>(db.settingQueries(),
                                                                               parts_.settings),
                    parts_.settings, std::make_shared<ClientSettingsApplier>(parts_.settings),
                    std::make_shared<kurnosync::merge::SettingsMerger>())));
                runs.push_back(runOf(std::make_shared<AllowedPopupWebsitesSynchronizer>(
                    parts_.api, offsets(),
                    std::make_shared<repository::settings::AllowedPopupWebsitesRepository>(
                        db.allowedPopupWebsiteQueries()),
                    parts_.performer, std::make_shared<kurnosync::merge::AllowedPopupWebsitesMerger>())));
                runs.push_back(runOf(std::make_shared<AllowedHttpWebsitesSynchronizer>(
                    parts_.api, offsets(),
                    std::make_shared<repository::settings::AllowedHttpWebsitesRepository>(
                        db.allowedHttpWebsiteQueries()),
                    parts_.performer, std::make_shared<kurnosync::merge::AllowedHttpWebsitesMerger>())));
                break;
            case SyncScope::TABS:
                runs.push_back(runOf(std::make_shared<TabsSynchronizer>(
                    parts_.api, offsets(),
                    std::make_shared<repository::tabs::LocalTabsRepository>(db.localTabQueries()),
                    std::make_shared<repository::tabs::RemoteTabsRepository>(db.remoteTabQueries()))));
                break;
            case SyncScope::PASSWORDS:
                runs.push_back(runOf(std::make_shared<PasswordsSynchronizer>(
                    parts_.api, itemEncrypter_, offsets(),
                    std::make_shared<repository::passwords::PasswordsRepository>(
                        db.deletedPasswordEntityQueries(), db.synchedPasswordEntityQueries()),
                    parts_.data, parts_.performer, sdkSettings(),
                    std::make_shared<kurnosync::merge::passwords::PasswordsServerStateCalculator>(),
                    std::make_shared<kurnosync::merge::passwords::PasswordsMerger>(),
                    kurnosync::platform::Time::instance())));
                break;
        }
        for (const auto& run : runs)
            results.push_back(runOne(scope, run));
    }
    return SyncResult(std::move(results));
}

std::vector<kurnosync::data::entity::RemoteDevice> DemoEngine::getRemoteDevices() {
    return kurnosync::data::provider::RemoteTabsProviderImpl(
               repository::tabs::RemoteTabsRepository(parts_.database->remoteTabQueries()))
        .getRemoteDevices();
}

}  // namespace kurno::demo
