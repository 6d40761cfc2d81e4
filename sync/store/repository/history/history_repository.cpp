#include "sync/store/repository/history/history_repository.h"

#include <span>
#include <string_view>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/history/history_table_rewrite.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/repository/items_by_uuid.h"

namespace com::kurno::sync::data::repository::history {

using synchronization::SyncItem;

void HistoryRepository::insert(const std::vector<entity::History>& histories, bool isDeleted) const {
    const auto writeChunks = [&] {
        forEachChunk(histories, [&](std::span<const entity::History> chunk) {
            queries_.transaction([&] {
                for (const auto& entry : chunk) {
                    queries_.insert(entry.uuid(), adapter::toJsonString(entry), entry.createdAtMs(),
                                    isDeleted);
                }
            });
        });
    };
    // An import of the host's history commits many chunks, each of which touches pages all over
    // the uuid index; a single chunk gains nothing from the bulk set-up.
    if (histories.size() > kChunkSize) {
        queries_.driver()->bulkWrite(writeChunks);
    } else {
        writeChunks();
    }
}

std::unordered_set<std::string> HistoryRepository::uuidsWithRow(const std::vector<std::string>& uuids) const {
    std::unordered_set<std::string> withRow;
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) {
        queries_.forEachUuidWithRow(chunk, [&](std::string uuid) { withRow.insert(std::move(uuid)); });
    });
    return withRow;
}

std::unordered_set<std::string> HistoryRepository::makeWayForItemsNotRead(
    const std::vector<std::string>& uuids) const {
    return makeWayForItemsNotRead(uuids, {});
}

std::unordered_set<std::string> HistoryRepository::makeWayForItemsNotRead(
    const std::vector<std::string>& uuids, const std::vector<SyncItem>& givingWay) const {
    if (uuids.empty()) return {};
    return queries_.transactionWithResult([&] {
        removeRowByRow(givingWay);
        const auto withRow = uuidsWithRow(uuids);
        std::unordered_set<std::string> madeWayFor;
        for (const auto& uuid : uuids) {
            if (!withRow.contains(uuid)) madeWayFor.insert(uuid);
        }
        return madeWayFor;
    });
}

void HistoryRepository::removePushed(const std::vector<SyncItem>& items) const {
    if (items.empty()) return;
    queries_.transaction([&] {
        if (items.size() < kWholeTableCleanUpFrom) {
            removeRowByRow(items);
        } else {
            removeByRewritingTable(items);
        }
    });
}

void HistoryRepository::removeRowByRow(const std::vector<SyncItem>& items) const {
    for (const auto& item : items)
        queries_.removeIfUnchanged(item.uuid(), item.payload(), item.isDeleted());
}

// Clearing the whole table and writing back the rows kept (store::history's table rewrite) is far
// cheaper than one indexed delete per pushed row when most rows go; a table that keeps more than it
// loses (the host rewrote much of it during the run) is cleaned row by row instead.
void HistoryRepository::removeByRewritingTable(const std::vector<SyncItem>& items) const {
    const ItemsByUuid<SyncItem> pushed{std::span<const SyncItem>(items)};
    const auto rewrite = store::history::rewriteHistoryTableWithout(
        queries_, [&](int64_t /*position*/, std::string_view uuid, std::string_view payload, bool isDeleted) {
            return pushed.any(uuid, [&](const SyncItem& item) {
                return item.payload() == payload && item.isDeleted() == isDeleted;
            });
        });
    if (rewrite == store::history::HistoryTableRewrite::MostStay) removeRowByRow(items);
}

}  // namespace com::kurno::sync::data::repository::history
