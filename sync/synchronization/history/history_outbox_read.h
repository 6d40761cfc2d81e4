#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/history/history_snapshot.h"
#include "sync/store/repository/history/history_repository.h"

namespace com::kurno::sync::synchronization::impl {

// The history outbox as one run read it, in table order: each row's uuid, payload and deleted
// flag, all the push, the merge and the clean-up after the push need, exactly as read however the
// host writes meanwhile. A large outbox is not held in memory but as a read snapshot of the table
// (store::history::HistorySnapshot), from which each push window's items are read when it is sent;
// a small one is held as its items, read at once, and leaves the table to the host.
class HistoryOutboxRead {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    // From this many rows on, the outbox is held as a snapshot: the clean-up after the push then
    // reads the whole table (HistoryRepository::kWholeTableCleanUpFrom) and compares it with the
    // snapshot. Fewer rows take less memory than a page cache's worth.
    static constexpr size_t kHeldAsSnapshotFrom =
        sync::data::repository::history::HistoryRepository::kWholeTableCleanUpFrom;

    HistoryOutboxRead() = default;

    // Every row of the outbox as it is now.
    static HistoryOutboxRead read(const sync::data::repository::history::HistoryRepository& repository);

    size_t size() const { return size_; }

    // The items of count rows from first on, as the outbox's items are made: entity history, the
    // payload kept also for a deletion. Reading on from where the last call ended costs only the
    // rows read.
    std::vector<SyncItem> items(size_t first, size_t count) const;

    // The uuids of the items that have a row read, as views of the items' own.
    std::unordered_set<std::string_view> uuidsReadAmong(const std::vector<SyncItem>& items) const;

    // Whether the row read of the item's uuid holds exactly the item's payload and deleted flag.
    bool holdsAsRead(const SyncItem& item) const;

    // The snapshot the outbox is held in; none for a small outbox.
    const store::history::HistorySnapshot* snapshot() const { return snapshot_ ? &*snapshot_ : nullptr; }

private:
    std::vector<SyncItem> readFromSnapshot(size_t first, size_t count) const;
    std::unordered_set<std::string_view> uuidsInSnapshotAmong(const std::vector<SyncItem>& items) const;

    size_t size_ = 0;
    std::vector<SyncItem> held_;
    // The held rows by uuid, made at the first lookup.
    mutable std::unordered_map<std::string_view, const SyncItem*> heldByUuid_;
    std::optional<store::history::HistorySnapshot> snapshot_;
    // Where the next read from the snapshot starts when it goes on from the last: the index of
    // the row and the position of the row before it.
    mutable size_t nextIndex_ = 0;
    mutable int64_t positionBeforeNext_ = store::history::HistorySnapshot::kBeforeFirst;
};

}  // namespace com::kurno::sync::synchronization::impl
