#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository {

// A stored row that already holds what its item would write, and the item's place in the new
// snapshot.
struct UnchangedRow {
    int64_t rowid;
    size_t position;
};

// Where each row of a new snapshot goes: the rows that stay where they are, the ones written at a
// new place, and the stored rows that must leave first because they stand out of order.
struct SnapshotPlacement {
    // Per position of the new snapshot: the rowid to write it at, or nothing when its stored row
    // stays.
    std::vector<std::optional<int64_t>> newPlaces;
    // Positions whose unchanged stored row is out of order and is written again.
    std::vector<size_t> displaced;
    // No room was left between kept rows: the whole snapshot is written anew.
    bool rewriteAll = false;
};

// The items a full replacement would leave, in the order it would leave them (an item written
// again under the same uuid replaces the earlier row and goes to the end), and each one's
// position among them by its uuid.
struct SnapshotRows {
    std::vector<const synchronization::SyncItem*> rows;
    std::unordered_map<std::string_view, size_t> positionOf;
};
SnapshotRows rowsOfSnapshot(const std::vector<synchronization::SyncItem>& items);

// Kibibytes of page cache that hold what a write of these rows keeps coming back to: the
// table's uuid index, which they reach in no particular order. A smaller cache would spill the
// index's pages to the log and read and decipher them again, more often the larger the table.
int64_t snapshotWritePageCache(const std::vector<const synchronization::SyncItem*>& rows);

// Keeps the longest run of unchanged rows (given in rowid order) whose places already follow the
// new order, and places every other row between its kept neighbours, spaced so that later
// snapshots find room too.
SnapshotPlacement placeSnapshotRows(size_t rowCount, const std::vector<UnchangedRow>& unchanged);

// Makes the snapshot table hold exactly the rows a full replacement by the items would leave,
// read back in the same order, writing only the rows that differ; in one transaction, joining
// the caller's, so that a crash leaves the old snapshot or the new one.
template <class Queries>
void replaceSnapshotRows(const Queries& queries, const std::vector<synchronization::SyncItem>& items) {
    const SnapshotRows snapshot = rowsOfSnapshot(items);
    const std::vector<const synchronization::SyncItem*>& rows = snapshot.rows;
    const std::unordered_map<std::string_view, size_t>& positionOf = snapshot.positionOf;
    queries.transactionWithPageCache(snapshotWritePageCache(rows), [&] {
        if (rows.empty()) {
            queries.removeAll();
            return;
        }
        std::vector<UnchangedRow> unchanged;
        std::vector<std::string> leaving;
        // Rows read from the table arrive as strings of their own and move on; rows the caller
        // already holds arrive as references, and only those that leave are copied.
        queries.forEachPlacedRow([&](int64_t rowid, auto&& uuid, const auto& payload, bool isDeleted) {
            const auto found = positionOf.find(uuid);
            if (rowid > 0 && found != positionOf.end() && rows[found->second]->payload() == payload &&
                rows[found->second]->isDeleted() == isDeleted) {
                unchanged.push_back({rowid, found->second});
            } else {
                leaving.emplace_back(std::forward<decltype(uuid)>(uuid));
            }
        });
        const SnapshotPlacement placement = placeSnapshotRows(rows.size(), unchanged);
        if (placement.rewriteAll) {
            queries.removeAll();
        } else {
            for (const size_t position : placement.displaced)
                leaving.push_back(rows[position]->uuid());
            forEachChunkAsList(leaving,
                               [&](const std::vector<std::string>& chunk) { queries.removeByUuids(chunk); });
        }
        for (size_t position = 0; position < rows.size(); ++position) {
            if (const auto& rowid = placement.newPlaces[position])
                queries.insertAt(*rowid, rows[position]->uuid(), rows[position]->payload(),
                                 rows[position]->isDeleted());
        }
    });
}

}  // namespace com::kurno::sync::data::repository
