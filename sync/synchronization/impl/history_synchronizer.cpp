#include "sync/synchronization/impl/history_synchronizer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/synchronization/impl/pulled_item_actions.h"

namespace com::kurno::sync::synchronization::impl {

using sync::data::EntityTypeName;
using sync::data::synchronization::HistorySyncAction;
using sync::data::synchronization::SyncItem;

namespace {

// The pulled items of entries that have no local change waiting. A local change is pushed after
// everything pulled in this run, so it becomes the server's last word on its entry; applying the
// pulled version as well would leave the host holding what the server no longer says (a pulled
// deletion would drop an entry the device then pushes live, and never pulls back).
std::vector<SyncItem> itemsWithoutLocalChange(const std::vector<SyncItem>& serverItems,
                                              const std::vector<SyncItem>& clientItems) {
    if (serverItems.empty()) return {};
    // Views of the client items' uuids: a large outbox is not copied to be looked up.
    std::unordered_set<std::string_view> changedLocally;
    changedLocally.reserve(clientItems.size());
    for (const auto& item : clientItems)
        changedLocally.insert(item.uuid());
    std::vector<SyncItem> items;
    for (const auto& item : serverItems) {
        if (!changedLocally.contains(item.uuid())) items.push_back(item);
    }
    return items;
}

}  // namespace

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

// The items are the rows read, as read.
void HistorySynchronizer::cleanUpPushedItems(const std::vector<SyncItem>& clientItems) {
    historyRepository_->removePushed(clientItems);
}

// The merge moved the run's items, one for each row read, into its result and they were pushed as
// they are (mergeTakingClientItems): the clean-up compares the rows against them, so the rows
// read are not kept beside them.
void HistorySynchronizer::cleanUpAfterPush(const merge::MergeResult<HistorySyncAction>& mergeResult,
                                           const std::vector<SyncItem>& /*clientItems*/) {
    historyRepository_->removePushed(mergeResult.itemsToSaveRemotely());
}

// A deleted entry still carries its payload: the server keeps what was deleted. Each item is made
// straight from its row: the item carries all the clean-up compares (uuid, payload, deleted flag).
std::vector<HistorySynchronizer::SyncItem> HistorySynchronizer::getClientItemsToPush() {
    return historyRepository_->getAll([](std::string uuid, int64_t, std::string payload, bool isDeleted) {
        return SyncItem(std::move(uuid), EntityTypeName::HISTORY, std::move(payload), isDeleted);
    });
}

// Every local change is pushed, also one to an entry the server sent in this run; the device then
// keeps its own version of that entry, which is what the server ends up with.
merge::MergeResult<HistorySyncAction> HistorySynchronizer::mergeItems(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) {
    std::vector<SyncItem> pushed = clientItems;
    return mergeTakingClientItems(serverItems, pushed);
}

// The outbox goes to the push as it is: moved, since a large one would otherwise be held twice.
merge::MergeResult<HistorySyncAction> HistorySynchronizer::mergeTakingClientItems(
    const std::vector<SyncItem>& serverItems, std::vector<SyncItem>& clientItems) {
    auto actions = actionsOfPulledItems<HistorySyncAction>(
        itemsWithoutLocalChange(serverItems, clientItems), EntityTypeName::HISTORY,
        [](std::string_view text) { return sync::data::adapter::toHistory(text); });
    return {std::move(actions), std::move(clientItems)};
}

// Only entries the run read no change of get pulled versions (mergeItems), so the way made for
// them removes no row, and a failed apply has none to put back; it still leaves out an entry the
// host changed during the run.
bool HistorySynchronizer::performSyncActions(const std::vector<HistorySyncAction>& actions) {
    std::vector<std::string> uuids;
    uuids.reserve(actions.size());
    for (const auto& action : actions)
        uuids.push_back(action.uuid());
    const auto madeWayFor = historyRepository_->makeWayForItemsNotRead(uuids);
    std::vector<HistorySyncAction> kept;
    kept.reserve(actions.size());
    for (const auto& action : actions) {
        if (madeWayFor.contains(action.uuid())) kept.push_back(action);
    }
    return syncActionsPerformer_->applyHistoryActions(std::move(kept));
}

void HistorySynchronizer::updateSynchronizedState(const merge::MergeResult<HistorySyncAction>&,
                                                  const std::vector<SyncItem>&,
                                                  const std::vector<SyncItem>&) {}

}  // namespace com::kurno::sync::synchronization::impl
