#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/merge/passwords/passwords_merger.h"
#include "sync/merge/passwords/passwords_server_state_calculator.h"
#include "sync/platform/time.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/passwords/passwords_repository.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/impl/host_versions_read.h"

namespace com::kurno::sync::synchronization::impl {

// Syncs the host's saved passwords (entity "password") through the engine's own password merge.
// The only synchronizer with the item encrypter and a key pair: with both keys stored, its items
// travel enciphered end to end. One instance serves one sync request.
class PasswordsSynchronizer final
    : public EntitySynchronizer<sync::data::synchronization::PasswordSyncAction> {
public:
    using PasswordSyncAction = sync::data::synchronization::PasswordSyncAction;

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.PasswordsSynchronizer", EntitySynchronizerBase)

    PasswordsSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
        std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository,
        std::shared_ptr<client::ClientDataProvider> clientDataProvider,
        std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository,
        std::shared_ptr<merge::passwords::PasswordsServerStateCalculator> serverStateCalculator,
        std::shared_ptr<merge::passwords::PasswordsMerger> passwordsMerger,
        std::shared_ptr<platform::Time> time);

protected:
    std::optional<std::string> currentOffset() override;
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) override;
    std::vector<SyncItem> getClientItemsToPush() override;
    std::optional<std::string> getEntityPrivateKey() override;
    std::optional<std::string> getEntityPublicKey() override;
    merge::MergeResult<PasswordSyncAction> mergeItems(const std::vector<SyncItem>& serverItems,
                                                      const std::vector<SyncItem>& clientItems) override;
    merge::MergeResult<PasswordSyncAction> mergeTakingClientItems(
        const std::vector<SyncItem>& serverItems, std::vector<SyncItem>& clientItems) override;
    void onSyncStarted() override;
    void onSyncEnded() noexcept override;
    bool performSyncActions(const std::vector<PasswordSyncAction>& actions) override;
    void updateSynchronizedState(const merge::MergeResult<PasswordSyncAction>& mergeResult,
                                 const std::vector<SyncItem>& serverItems,
                                 const std::vector<SyncItem>& clientItems) override;

private:
    // The actions whose password the host still holds as the merge read it.
    std::vector<PasswordSyncAction> actionsOnPasswordsAsRead(const std::vector<PasswordSyncAction>& actions);
    void keepWhatTheHostHolds();
    void putBackWhatWasKept(int64_t seenBefore);
    static std::optional<std::vector<SyncItem>> agreedOnceApplied(
        const std::vector<SyncItem>& snapshot, const merge::passwords::PasswordsMergeResult& result);

    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository_;
    std::shared_ptr<client::ClientDataProvider> clientDataProvider_;
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer_;
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
    std::shared_ptr<merge::passwords::PasswordsServerStateCalculator> serverStateCalculator_;
    std::shared_ptr<merge::passwords::PasswordsMerger> passwordsMerger_;
    std::shared_ptr<platform::Time> time_;

    // The current run.
    int64_t syncStartTimeMs_ = 0;
    std::vector<SyncItem> mergedPasswords_;
    // The queued deletions the merge saw, with their places; exactly these are dropped once
    // pushed, so one queued during the run waits for the next, also when it reports again a
    // password the merge saw deleted.
    std::optional<std::vector<store::QueuedUuid>> locallyDeleted_;
    bool hasMutualDeletions_ = false;
    // The pull read the server's whole log, so the merge did not start from the snapshot.
    bool pulledWholeLog_ = false;
    // The host's version of each password the merge's actions change, as the merge read it.
    HostVersionsRead hostVersionsRead_;
    // What both sides hold once the host has applied this run's actions, kept before the host
    // applies them (or before the push when nothing reaches the host) in case the run goes no
    // further; empty when the run neither changes the host nor pushes, or it is what the snapshot
    // already holds.
    std::vector<SyncItem> agreedOnceApplied_;
    // The run changes the host or pushes and the agreed versions are the snapshot as read
    // (stored_->items), which is then kept only if the table was written since the read.
    bool agreedIsAsRead_ = false;
    // The snapshot as the merge read it, while the table still holds it: the state update then
    // compares the new snapshot with it rather than read the table again.
    std::optional<sync::data::repository::passwords::PasswordsRepository::StoredSnapshot> stored_;
};

}  // namespace com::kurno::sync::synchronization::impl
