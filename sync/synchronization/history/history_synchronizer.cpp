#include "sync/synchronization/history/history_synchronizer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/synchronization/history/overtaken_history_changes.h"
#include "sync/synchronization/history/pushed_history_clean_up.h"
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
                                              const std::unordered_set<std::string_view>& changedLocally) {
    std::vector<SyncItem> items;
    for (const auto& item : serverItems) {
        if (!changedLocally.contains(item.uuid())) items.push_back(item);
    }
    return items;
}

std::vector<HistorySyncAction> actionsOfItemsWithoutLocalChange(
    const std::vector<SyncItem>& serverItems, const std::unordered_set<std::string_view>& changedLocally) {
    return actionsOfPulledItems<HistorySyncAction>(
        itemsWithoutLocalChange(serverItems, changedLocally), EntityTypeName::HISTORY,
        [](std::string_view text) { return sync::data::adapter::toHistory(text); });
}

// Views of the uuids: a large outbox is not copied to be looked up.
std::unordered_set<std::string_view> uuidsOf(const std::vector<SyncItem>& items) {
    std::unordered_set<std::string_view> uuids;
    uuids.reserve(items.size());
    for (const auto& item : items)
        uuids.insert(item.uuid());
    return uuids;
}

}  // namespace

HistorySynchronizer::HistorySynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository,
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
    sync::store::history::HistoryQueries historyQueries)
    : EntitySynchronizer(std::move(profileApiClient), EntityTypeName::HISTORY, nullptr),
      offsetRepository_(std::move(offsetRepository)),
      historyRepository_(std::move(historyRepository)),
      syncActionsPerformer_(std::move(syncActionsPerformer)),
      historyQueries_(std::move(historyQueries)) {}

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

// Each row read that still holds what was read goes (removePushedHistory). The outbox read is let
// go before the transaction commits: while a snapshot holds the write-ahead log, the checkpoint
// after the commit could move none of the clean-up's pages into the database file.
void HistorySynchronizer::cleanUpAfterPush(const merge::MergeResult<HistorySyncAction>& /*mergeResult*/,
                                           const std::vector<SyncItem>& /*clientItems*/) {
    removePushedHistory(historyQueries_, *historyRepository_, outboxRead_);
    outboxRead_ = {};
}

void HistorySynchronizer::onSyncEnded() noexcept {
    window_ = {};
    outboxRead_ = {};
    overtaken_ = {};
    overtakenUuids_ = {};
}

// A deleted entry still carries its payload: the server keeps what was deleted. The outbox is
// read once, for the merge, the push and the clean-up (outboxRead_: a large one stays in the table,
// held as read); the run's list of items stays empty.
std::vector<HistorySynchronizer::SyncItem> HistorySynchronizer::getClientItemsToPush() {
    outboxRead_ = HistoryOutboxRead::read(*historyRepository_);
    return {};
}

// Every local change is pushed, also one to an entry the server sent in this run; the device then
// keeps its own version of that entry, which is what the server ends up with.
merge::MergeResult<HistorySyncAction> HistorySynchronizer::mergeItems(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) {
    if (serverItems.empty()) return {{}, clientItems};
    return {actionsOfItemsWithoutLocalChange(serverItems, uuidsOf(clientItems)), clientItems};
}

// The run's local changes are the outbox it read (getClientItemsToPush), which goes to the push
// from where it is held (pushItemsToSaveRemotely) rather than as items; only the pulled items'
// uuids are looked up in it. A queued change the server has overtaken since an earlier run pushed
// it gives way to the pulled versions instead (overtakenQueuedChanges).
merge::MergeResult<HistorySyncAction> HistorySynchronizer::mergeTakingClientItems(
    const std::vector<SyncItem>& serverItems, std::vector<SyncItem>& /*clientItems*/) {
    if (serverItems.empty()) return {{}, {}};
    auto queued = letPulledVersionsWinOverImportedRows(serverItems);
    overtaken_ = overtakenQueuedChanges(serverItems, queued, outboxRead_);
    for (const auto& row : overtaken_) {
        queued.erase(row.uuid());
        overtakenUuids_.insert(row.uuid());
    }
    return {actionsOfItemsWithoutLocalChange(serverItems, queued), {}};
}

// An import (the first one, a reset's after the server refused the offset, or the one after the
// host stops clearing its history on exit) queues the host's entries as they stand, which holds
// what the host once pulled as well as its own entries: no change the user made. Where the
// server's last word on such an entry differs from the row, it wins, as it does over the host's
// data: pushing the host's older state over it would bring back everywhere an entry another
// device deleted (or retitled) while this one still held it. Those rows go while they still hold
// what the import queued, and the outbox is read again without them: the run applies the pulled
// versions and pushes no copy of the rows. A row equal to the server's last word is pushed as
// before. Answers the pulled uuids the outbox read holds, after any such rows went.
std::unordered_set<std::string_view> HistorySynchronizer::letPulledVersionsWinOverImportedRows(
    const std::vector<SyncItem>& serverItems) {
    auto queuedAndPulled = outboxRead_.uuidsReadAmong(serverItems);
    if (queuedAndPulled.empty()) return queuedAndPulled;
    std::unordered_map<std::string_view, const SyncItem*> lastPulled;
    for (const auto& item : serverItems) {
        if (queuedAndPulled.contains(item.uuid())) lastPulled.insert_or_assign(item.uuid(), &item);
    }
    const std::vector<std::string> uuids(queuedAndPulled.begin(), queuedAndPulled.end());
    const auto removed = historyRepository_->removeRowsQueuedByImportIf(
        uuids, [&](const std::string& uuid, const std::string& payload) {
            const SyncItem& last = *lastPulled.at(uuid);
            return last.isDeleted() || last.payload() != payload;
        });
    if (removed == 0) return queuedAndPulled;
    outboxRead_ = {};
    outboxRead_ = HistoryOutboxRead::read(*historyRepository_);
    return outboxRead_.uuidsReadAmong(serverItems);
}

// The outbox read, in its order, in the push's windows; each window's items are made only when it
// is sent, from the rows as read however the host has written since, and dropped before the next
// are made.
std::optional<std::optional<std::string>> HistorySynchronizer::pushItemsToSaveRemotely(
    const merge::MergeResult<HistorySyncAction>& /*mergeResult*/, std::optional<std::string> pulledOffset) {
    auto offset = pushAll(
        overtaken_.size() == outboxRead_.size() ? 0 : outboxRead_.size(),
        [this](size_t first, size_t count) {
            window_ = {};
            window_ = outboxRead_.items(first, count);
            std::erase_if(window_,
                          [this](const SyncItem& item) { return overtakenUuids_.contains(item.uuid()); });
            return std::span<const SyncItem>(window_);
        },
        std::move(pulledOffset));
    window_ = {};
    return offset;
}

// Only entries the run read no change of get pulled versions (mergeItems), and those whose queued
// change gives way, whose rows go here: the way made removes no other row. A failed apply has none
// to put back: the offset stays, so the next run pulls the same versions again, and with no row
// left applies them. It still leaves out an entry the host changed during the run.
bool HistorySynchronizer::performSyncActions(const std::vector<HistorySyncAction>& actions) {
    std::vector<std::string> uuids;
    uuids.reserve(actions.size());
    for (const auto& action : actions)
        uuids.push_back(action.uuid());
    const auto madeWayFor = historyRepository_->makeWayForItemsNotRead(uuids, overtaken_);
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
