#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sync/client/client_settings.h"
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/passwords/passwords_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/impl/host_state_queued_by_reset.h"
#include "sync/synchronization/settings/internal_settings_processor.h"
#include "sync/synchronization/sync_actions_receiver.h"

namespace com::kurno::sync::synchronization {

// Records every local change the host reports in the outbox of its kind at once, for the next
// sync of that kind to upload. Texts too long to sync are dropped; history and tab changes are
// dropped while the host's on-exit settings switch their recording off. Nothing is caught:
// failures of the host's settings or of the database reach the caller.
//
// Hosts report from any thread: the repositories over the outboxes are made on first use, once,
// under a lock; the database serialises the writes.
class SyncActionsReceiverImpl final : public SyncActionsReceiver {
public:
    SyncActionsReceiverImpl(std::shared_ptr<store::SyncDatabase> database,
                            std::shared_ptr<client::ClientSettings> clientSettings,
                            std::shared_ptr<impl::InternalSettingsProcessor> internalSettingsProcessor);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.SyncActionsReceiverImpl", SyncActionsReceiver)

    void onAllowedHttpWebsiteAction(
        const data::synchronization::AllowedHttpWebsiteSyncAction& action) override;
    void onAllowedPopupWebsiteAction(
        const data::synchronization::AllowedPopupWebsiteSyncAction& action) override;
    void onBookmarksDeleted(const std::vector<std::string>& uuids) override;
    void onHistoryAction(const data::synchronization::HistorySyncAction& action) override;
    void onPasswordDeleted(const std::string& uuid) override;
    void onSettingChanged(data::settings::SettingKey key) override;
    void onTabAction(const data::synchronization::TabSyncAction& action) override;

    // The repositories over the outboxes, each made on its first use and kept from then on.
    const data::repository::tabs::LocalTabsRepository& localTabsRepository();
    const data::repository::settings::SettingsRepository& settingsRepository();
    const data::repository::bookmarks::DeletedBookmarksRepository& deletedBookmarksRepository();
    const data::repository::passwords::PasswordsRepository& passwordsRepository();

private:
    template <class Repository, class Make>
    const Repository& madeOnce(std::unique_ptr<Repository>& repository, Make&& make);
    // Queues a site's change and tells the record of the list's last reset, in one transaction.
    template <class Queries, class Action>
    void recordWebsiteAction(const Queries& queries, const impl::HostStateQueuedByReset& queuedByReset,
                             const Action& action);

    std::shared_ptr<store::SyncDatabase> database_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
    std::shared_ptr<impl::InternalSettingsProcessor> internalSettingsProcessor_;
    std::shared_ptr<data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
    // What the last reset of each kind queued for the host's data: a reported item leaves it.
    impl::HostStateQueuedByReset settingsQueuedByReset_;
    impl::HostStateQueuedByReset popupWebsitesQueuedByReset_;
    impl::HostStateQueuedByReset httpWebsitesQueuedByReset_;

    std::mutex repositoriesMutex_;
    std::unique_ptr<data::repository::tabs::LocalTabsRepository> localTabsRepository_;
    std::unique_ptr<data::repository::settings::SettingsRepository> settingsRepository_;
    std::unique_ptr<data::repository::bookmarks::DeletedBookmarksRepository> deletedBookmarksRepository_;
    std::unique_ptr<data::repository::passwords::PasswordsRepository> passwordsRepository_;
};

}  // namespace com::kurno::sync::synchronization
