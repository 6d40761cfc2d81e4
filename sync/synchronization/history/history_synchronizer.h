#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "sync/client/sync_actions_performer.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/history/history_outbox_read.h"

namespace com::kurno::sync::synchronization::impl {

// Syncs the browsing history: pushes the history outbox whole (but for the queued changes the
// server has overtaken since an earlier run pushed them: overtakenQueuedChanges), and hands every
// pulled entry to the host's history applier. Nothing is kept besides the server offset. A run
// holds the outbox it read (HistoryOutboxRead: a large one as a snapshot of the table) and makes
// the items of one push window at a time.
class HistorySynchronizer final : public EntitySynchronizer<sync::data::synchronization::HistorySyncAction> {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.HistorySynchronizer", EntitySynchronizerBase)

    HistorySynchronizer(std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
                        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
                        std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository,
                        std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
                        sync::store::history::HistoryQueries historyQueries);

protected:
    std::optional<std::string> currentOffset() override;
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    void onSyncEnded() noexcept override;
    void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) override;
    void cleanUpAfterPush(
        const merge::MergeResult<sync::data::synchronization::HistorySyncAction>& mergeResult,
        const std::vector<SyncItem>& clientItems) override;
    std::vector<SyncItem> getClientItemsToPush() override;
    merge::MergeResult<sync::data::synchronization::HistorySyncAction> mergeItems(
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) override;
    merge::MergeResult<sync::data::synchronization::HistorySyncAction> mergeTakingClientItems(
        const std::vector<SyncItem>& serverItems, std::vector<SyncItem>& clientItems) override;
    bool performSyncActions(
        const std::vector<sync::data::synchronization::HistorySyncAction>& actions) override;
    std::optional<std::optional<std::string>> pushItemsToSaveRemotely(
        const merge::MergeResult<sync::data::synchronization::HistorySyncAction>& mergeResult,
        std::optional<std::string> pulledOffset) override;
    void updateSynchronizedState(
        const merge::MergeResult<sync::data::synchronization::HistorySyncAction>& mergeResult,
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) override;

private:
    std::unordered_set<std::string_view> letPulledVersionsWinOverImportedRows(
        const std::vector<SyncItem>& serverItems);

    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository_;
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer_;
    // The outbox's table, for the clean-up after a push (removePushedHistory).
    sync::store::history::HistoryQueries historyQueries_;
    // The outbox this run read, from getClientItemsToPush until the run ends.
    HistoryOutboxRead outboxRead_;
    // The items of the push window being sent.
    std::vector<SyncItem> window_;
    // The queued changes read that give way to the pulled versions (overtakenQueuedChanges), and
    // their uuids, which the push leaves out.
    std::vector<SyncItem> overtaken_;
    std::unordered_set<std::string> overtakenUuids_;
};

}  // namespace com::kurno::sync::synchronization::impl
