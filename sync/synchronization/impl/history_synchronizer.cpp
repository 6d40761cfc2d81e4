#include "sync/synchronization/impl/history_synchronizer.h"

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/synchronization/impl/item_uuids.h"
#include "sync/synchronization/impl/pulled_item_actions.h"

namespace com::kurno::sync::synchronization::impl {

using sync::data::EntityTypeName;
using sync::data::synchronization::HistorySyncAction;

HistorySynchronizer::HistorySynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository,
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer)
    : EntitySynchronizer(std::move(profileApiClient), EntityTypeName::HISTORY, nullptr),
      offsetRepository_(std::move(offsetRepository)),
      historyRepository_(std::move(historyRepository)),
      syncActionsPerformer_(std::move(syncActionsPerformer)) {}

std::optional<std::string> HistorySynchronizer::currentOffset() {
    return offsetRepository_->historyOffset();
}

void HistorySynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository_->setHistoryOffset(offset);
}

void HistorySynchronizer::cleanUpPushedItems(const std::vector<SyncItem>& clientItems) {
    historyRepository_->removeByUuids(uuidsOf(clientItems));
}

// A deleted entry still carries its payload: the server keeps what was deleted.
std::vector<HistorySynchronizer::SyncItem> HistorySynchronizer::getClientItemsToPush() {
    std::vector<SyncItem> items;
    for (const auto& row : historyRepository_->getAll())
        items.emplace_back(row.uuid(), EntityTypeName::HISTORY, row.payload(), row.isDeleted());
    return items;
}

// Every local change is pushed, also one to an entry the server sent in this run.
merge::MergeResult<HistorySyncAction> HistorySynchronizer::mergeItems(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) {
    return {actionsOfPulledItems<HistorySyncAction>(
                serverItems, EntityTypeName::HISTORY,
                [](std::string_view text) { return sync::data::adapter::toHistory(text); }),
            clientItems};
}

bool HistorySynchronizer::performSyncActions(const std::vector<HistorySyncAction>& actions) {
    return syncActionsPerformer_->applyHistoryActions(actions);
}

void HistorySynchronizer::updateSynchronizedState(const merge::MergeResult<HistorySyncAction>&,
                                                  const std::vector<SyncItem>&,
                                                  const std::vector<SyncItem>&) {}

}  // namespace com::kurno::sync::synchronization::impl
