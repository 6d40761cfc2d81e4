/*
 * Turns a sync scope into the runs of its entity synchronizers. Each run carries the
 * synchronizer's name, a callable that performs its sync and the synchronizer itself, which keeps
 * the object alive. Each synchronizer is built from the shared collaborators plus repositories
 * made fresh over the database's queries. createSynchronizers then hands the database to each one
 * as its state store before the caller gets the runs.
 */
#include "sync/synchronization/entity_synchronizers_factory.h"

#include "sync/platform/time.h"
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"
#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/passwords/passwords_repository.h"
#include "sync/store/repository/settings/allowed_http_websites_repository.h"
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/synchronization/bookmarks/bookmarks_synchronizer.h"
#include "sync/synchronization/history/history_synchronizer.h"
#include "sync/synchronization/passwords/passwords_synchronizer.h"
#include "sync/synchronization/settings/settings_synchronizer.h"
#include "sync/synchronization/site_lists/allowed_http_websites_synchronizer.h"
#include "sync/synchronization/site_lists/allowed_popup_websites_synchronizer.h"
#include "sync/synchronization/tabs/tabs_synchronizer.h"

namespace com::kurno::sync::synchronization {
namespace {

using data::synchronization::SyncScope;
using SynchronizerRun = EntitySynchronizersFactory::SynchronizerRun;
using Collaborators = EntitySynchronizersFactory::Collaborators;
namespace repository = data::repository;

// Each call makes a new OffsetRepository over the offset queries, so no two synchronizers share
// one.
std::shared_ptr<repository::internal::OffsetRepository> offsets(const Collaborators& collaborators) {
    return std::make_shared<repository::internal::OffsetRepository>(collaborators.database->offsetQueries());
}

// Like offsets, this makes a fresh repository per synchronizer, here over the sync manager
// settings queries.
std::shared_ptr<repository::internal::SdkSettingsRepository> sdkSettings(const Collaborators& collaborators) {
    return std::make_shared<repository::internal::SdkSettingsRepository>(
        collaborators.database->syncManagerSettingsQueries());
}

// The run of one synchronizer object, which the run keeps alive.
template <class Synchronizer>
SynchronizerRun runOf(std::shared_ptr<Synchronizer> synchronizer) {
    // The name is read up front. The shared pointer is then held twice, by the lambda's copy and
    // by the run's third member.
    std::string name = synchronizer->toString();
    return {std::move(name), [synchronizer] { return synchronizer->performSync(); }, synchronizer};
}

}  // namespace

std::vector<SynchronizerRun> EntitySynchronizersFactory::createSynchronizers(
    SyncScope scope, const Collaborators& collaborators) const {
    std::vector<SynchronizerRun> runs = synchronizersOf(scope, collaborators);
    // This is the one place the state store is set, so a caller using synchronizersOf directly
    // gets synchronizers without it.
    for (const SynchronizerRun& run : runs)
        run.synchronizer->setStateStore(collaborators.database);
    return runs;
}

std::vector<SynchronizerRun> EntitySynchronizersFactory::synchronizersOf(
    SyncScope scope, const Collaborators& collaborators) const {
    switch (scope) {
        case SyncScope::BOOKMARKS:
            return bookmarks(collaborators);
        case SyncScope::HISTORY:
            return history(collaborators);
        case SyncScope::SETTINGS:
            return settings(collaborators);
        case SyncScope::TABS:
            return tabs(collaborators);
        case SyncScope::PASSWORDS:
            return passwords(collaborators);
    }
    // Reached only for a scope value outside the five cases, which gives no runs.
    return {};
}

std::vector<SynchronizerRun> EntitySynchronizersFactory::bookmarks(const Collaborators& collaborators) const {
    auto& database = *collaborators.database;
    // Bookmarks need both the synched and the deleted bookmark repositories, plus a server state
    // calculator and a merger.
    return {runOf(std::make_shared<impl::BookmarksSynchronizer>(
        collaborators.profileApiClient, offsets(collaborators),
        std::make_shared<repository::bookmarks::SynchedBookmarksRepository>(
            database.synchedBookmarkEntityQueries()),
        collaborators.dataProvider, collaborators.actionsPerformer, sdkSettings(collaborators),
        std::make_shared<repository::bookmarks::DeletedBookmarksRepository>(
            database.deletedBookmarkEntityQueries()),
        std::make_shared<impl::BookmarksServerStateCalculator>(),
        std::make_shared<merge::BookmarksMerger>()))};
}

std::vector<SynchronizerRun> EntitySynchronizersFactory::history(const Collaborators& collaborators) const {
    // historyQueries go both to the repository and straight to the synchronizer.
    return {runOf(std::make_shared<impl::HistorySynchronizer>(
        collaborators.profileApiClient, offsets(collaborators),
        std::make_shared<repository::history::HistoryRepository>(collaborators.database->historyQueries()),
        collaborators.actionsPerformer, collaborators.database->historyQueries()))};
}

std::vector<SynchronizerRun> EntitySynchronizersFactory::settings(const Collaborators& collaborators) const {
    auto& database = *collaborators.database;
    // The settings scope yields three runs in this order: settings, allowed popup websites and
    // allowed HTTP websites. clientSettings is shared by the repository, the synchronizer and the
    // applier of the first run.
    return {runOf(std::make_shared<impl::SettingsSynchronizer>(
                collaborators.profileApiClient, offsets(collaborators),
                std::make_shared<repository::settings::SettingsRepository>(database.settingQueries(),
                                                                           collaborators.clientSettings),
                collaborators.clientSettings,
                std::make_shared<impl::ClientSettingsApplier>(collaborators.clientSettings),
                std::make_shared<merge::SettingsMerger>(), sdkSettings(collaborators))),
            runOf(std::make_shared<impl::AllowedPopupWebsitesSynchronizer>(
                collaborators.profileApiClient, offsets(collaborators),
                std::make_shared<repository::settings::AllowedPopupWebsitesRepository>(
                    database.allowedPopupWebsiteQueries()),
                collaborators.actionsPerformer, std::make_shared<merge::AllowedPopupWebsitesMerger>(),
                sdkSettings(collaborators))),
            runOf(std::make_shared<impl::AllowedHttpWebsitesSynchronizer>(
                collaborators.profileApiClient, offsets(collaborators),
                std::make_shared<repository::settings::AllowedHttpWebsitesRepository>(
                    database.allowedHttpWebsiteQueries()),
                collaborators.actionsPerformer, std::make_shared<merge::AllowedHttpWebsitesMerger>(),
                sdkSettings(collaborators)))};
}

std::vector<SynchronizerRun> EntitySynchronizersFactory::tabs(const Collaborators& collaborators) const {
    auto& database = *collaborators.database;
    // Tabs keep local and remote tabs in separate repositories.
    return {runOf(std::make_shared<impl::TabsSynchronizer>(
        collaborators.profileApiClient, offsets(collaborators),
        std::make_shared<repository::tabs::LocalTabsRepository>(database.localTabQueries()),
        std::make_shared<repository::tabs::RemoteTabsRepository>(database.remoteTabQueries())))};
}

std::vector<SynchronizerRun> EntitySynchronizersFactory::passwords(const Collaborators& collaborators) const {
    auto& database = *collaborators.database;
    // Passwords alone get the item encrypter and the time source, and use one repository over both
    // the deleted and the synched password queries.
    return {runOf(std::make_shared<impl::PasswordsSynchronizer>(
        collaborators.profileApiClient, collaborators.itemEncrypter, offsets(collaborators),
        std::make_shared<repository::passwords::PasswordsRepository>(database.deletedPasswordEntityQueries(),
                                                                     database.synchedPasswordEntityQueries()),
        collaborators.dataProvider, collaborators.actionsPerformer, sdkSettings(collaborators),
        std::make_shared<merge::passwords::PasswordsServerStateCalculator>(),
        std::make_shared<merge::passwords::PasswordsMerger>(), platform::Time::instance()))};
}

}  // namespace com::kurno::sync::synchronization
