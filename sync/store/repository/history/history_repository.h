#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "sync/data/entity/history.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/store/history/history_queries.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/repository/outbox_repository.h"

namespace com::kurno::sync::data::repository::history {

// The outbox of local history changes.
class HistoryRepository
    : public OutboxRepository<store::history::HistoryQueries, store::history::PendingHistoryChangeEntity> {
public:
    // From this many pushed items on, the clean-up after a push reads the table once and rewrites
    // it (removePushed) rather than remove row by row. Fewer rows cost a few tens of milliseconds
    // row by row at most, without reading the rows that stay (an incremental run's few).
    static constexpr size_t kWholeTableCleanUpFrom = 2000;

    explicit HistoryRepository(store::history::HistoryQueries queries)
        : OutboxRepository(std::move(queries)) {}

    // In chunks of 500, one transaction each; every entry keeps its payload, deleted or not.
    void insert(const std::vector<entity::History>& histories, bool isDeleted) const;

    // Every row in table order through toItem(uuid, createdAtMs, payload, isDeleted), each made
    // straight from the row read, so that a large outbox is not held as rows and items at once; the
    // list is sized for the rows counted first rather than grown (a growing list holds its old and
    // new storage at once). Rows the host adds in between still come, only past that size.
    template <class ToItem>
    auto getAll(ToItem toItem) const {
        std::vector<std::invoke_result_t<ToItem, std::string, int64_t, std::string, bool>> items;
        items.reserve(queries_.count());
        queries_.forEachStoredRow([&](store::history::StoredHistoryRow&& row) {
            items.push_back(
                toItem(std::move(row.uuid), row.createdAtMs, std::move(row.payload), row.isDeleted == 1));
        });
        return items;
    }
    using OutboxRepository::getAll;

    // Whether the outbox has at least `rows` rows, counted no further.
    bool holdsAtLeast(size_t rows) const { return queries_.countUpTo(rows) >= rows; }
    // The outbox as it is at the snapshot's first query, held so until the snapshot ends, while
    // the host goes on writing (HistoryQueries::openSnapshot).
    store::history::HistorySnapshot openSnapshot() const { return queries_.openSnapshot(); }

    // OutboxRepository::makeWayFor for items the run read no row of: it removes nothing and
    // answers the items that have no row now (a row is a change the host reported during the run),
    // looking up only those items' rows rather than reading the whole table. One transaction.
    std::unordered_set<std::string> makeWayForItemsNotRead(const std::vector<std::string>& uuids) const;
    // The same, where the rows giving way (rows the run read, whose entries the pulled versions
    // win) are first removed each if it still holds what was read, so that their items then have
    // no row either; a row the host has changed since stays and keeps its item out.
    std::unordered_set<std::string> makeWayForItemsNotRead(
        const std::vector<std::string>& uuids, const std::vector<synchronization::SyncItem>& givingWay) const;

    // Whether a row holds the host's entry as an import queued it (the first import, a reset's, or
    // the one after the host stops clearing its history on exit): a live entry with its own time
    // in createdAtMs. A change the host reports is queued with no time (0), so a row that passes
    // here is no change the user made; nor is a row that fails here of an entry whose time is 0.
    static bool isQueuedByImport(const store::history::PendingHistoryChangeEntity& row) {
        return row.createdAtMs() != 0 && !row.isDeleted();
    }

    // Which of uuids have a row, looked up a chunk at a time.
    std::unordered_set<std::string> uuidsWithRow(const std::vector<std::string>& uuids) const;

    // Removes the rows of the items under `uuids` that still hold the host's entry as an import
    // queued it (isQueuedByImport) and whose payload goes(uuid, payload) accepts, and answers how
    // many went; the look and the removals are one transaction, so a change reported meanwhile
    // stays.
    template <class Goes>
    size_t removeRowsQueuedByImportIf(const std::vector<std::string>& uuids, Goes goes) const {
        if (uuids.empty()) return 0;
        return queries_.transactionWithResult([&] {
            size_t removed = 0;
            forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) {
                std::vector<std::string> going;
                queries_.forEachRowQueuedByImport(chunk, [&](std::string uuid, const std::string& payload) {
                    if (goes(uuid, payload)) going.push_back(std::move(uuid));
                });
                if (going.empty()) return;
                queries_.removeByUuids(going);
                removed += going.size();
            });
            return removed;
        });
    }

    // The clean-up after a push of items read from the table: removes each row that still holds
    // what its item carries (the same uuid, payload and deleted flag: removeIfUnchanged), all in one
    // transaction, and leaves every other row as it is, where it is in the table's order. A large
    // clean-up reads the table once, clears it and writes back the few rows it keeps, rather than
    // look each row up to remove it.
    void removePushed(const std::vector<synchronization::SyncItem>& items) const;

private:
    void removeRowByRow(const std::vector<synchronization::SyncItem>& items) const;
    void removeByRewritingTable(const std::vector<synchronization::SyncItem>& items) const;
};

}  // namespace com::kurno::sync::data::repository::history
