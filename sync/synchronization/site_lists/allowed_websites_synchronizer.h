#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sync/client/sync_actions_performer.h"
#include "sync/store/adapter/stored_row_sync_items.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/impl/host_state_queued_by_reset.h"
#include "sync/synchronization/impl/outbox_rows_read.h"
#include "sync/synchronization/impl/pulled_versions_applied.h"
#include "sync/synchronization/impl/unconfirmed_push.h"

namespace com::kurno::sync::synchronization::impl {

// What the synchronizers of the two per-site permission lists share: the outbox is pushed but
// for sites the server sent in this run (the server's version wins, unless it only repeats this
// device's own unconfirmed push of a site changed since, or the run after a reset pulls from the
// start of the log a site the user changed, or a run that stored no offset applied it and the user
// changed it since: PulledVersionsApplied), and every pulled site goes to the host.
// Each list gives its offset and its applier.
template <class Action, class Repository, class Merger>
class AllowedWebsitesSynchronizer : public EntitySynchronizer<Action> {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    AllowedWebsitesSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient, std::string entity,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<Repository> websitesRepository,
        std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer, std::shared_ptr<Merger> merger,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
        : EntitySynchronizer<Action>(std::move(profileApiClient), entity, nullptr),
          hostStateQueuedByReset_(sdkSettingsRepository, entity),
          pulledVersionsApplied_(sdkSettingsRepository, entity),
          unconfirmedPush_(std::move(sdkSettingsRepository), std::move(entity)),
          offsetRepository_(std::move(offsetRepository)),
          websitesRepository_(std::move(websitesRepository)),
          syncActionsPerformer_(std::move(syncActionsPerformer)),
          merger_(std::move(merger)) {}

protected:
    void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) override {
        websitesRepository_->removeUnchangedOf(rowsRead_.rowsReadOf(clientItems));
    }

    std::vector<SyncItem> getClientItemsToPush() override {
        return rowsRead_.remember(websitesRepository_->getAll(),
                                  [](const auto& row) { return sync::data::adapter::toSyncItem(row); });
    }

    merge::MergeResult<Action> mergeItems(const std::vector<SyncItem>& serverItems,
                                          const std::vector<SyncItem>& clientItems) override {
        return unconfirmedPush_.mergeWithoutOutdatedEchoes(
            hostStateQueuedByReset_.withoutVersionsOfUserChanges(
                pulledVersionsApplied_.withoutVersionsAppliedBeforeUserChanges(serverItems, clientItems),
                clientItems),
            clientItems,
            [&](const auto& pulled, const auto& client) { return merger_->merge(pulled, client); });
    }

    void updateSynchronizedState(const merge::MergeResult<Action>&, const std::vector<SyncItem>&,
                                 const std::vector<SyncItem>&) override {
        unconfirmedPush_.forget();
        hostStateQueuedByReset_.forget();
        pulledVersionsApplied_.forget();
    }

    const std::shared_ptr<sync::data::repository::internal::OffsetRepository>& offsetRepository() const {
        return offsetRepository_;
    }
    client::SyncActionsPerformer& syncActionsPerformer() const { return *syncActionsPerformer_; }
    // Applies the pulled sites through `apply`, but none whose permission the host changed
    // during the run; the pending rows of the sites applied go just before (OutboxRowsRead), and
    // the versions applied are recorded (PulledVersionsApplied) until the apply fails.
    template <class Apply>
    bool applyPulledSites(const std::vector<Action>& actions, Apply apply) {
        return rowsRead_.applyMakingWay(actions, *websitesRepository_, [&](std::vector<Action> kept) {
            std::vector<std::string> uuids;
            uuids.reserve(kept.size());
            for (const auto& action : kept)
                uuids.push_back(action.uuid());
            return pulledVersionsApplied_.applyRecording(uuids, [&] { return apply(std::move(kept)); });
        });
    }

private:
    HostStateQueuedByReset hostStateQueuedByReset_;
    PulledVersionsApplied pulledVersionsApplied_;
    UnconfirmedPush unconfirmedPush_;
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<Repository> websitesRepository_;
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer_;
    std::shared_ptr<Merger> merger_;
    OutboxRowsRead<typename Repository::RowType> rowsRead_;
};

}  // namespace com::kurno::sync::synchronization::impl
