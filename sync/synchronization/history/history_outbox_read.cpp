#include "sync/synchronization/history/history_outbox_read.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "sync/data/entity_type_name.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::synchronization::impl {

using sync::data::EntityTypeName;

namespace {

sync::data::synchronization::SyncItem itemOf(std::string uuid, std::string payload, bool isDeleted) {
    return {std::move(uuid), EntityTypeName::HISTORY, std::move(payload), isDeleted};
}

}  // namespace

// Counting no further than the size that takes a snapshot leaves a small outbox's run as cheap as
// reading it; the snapshot then counts exactly what it holds.
HistoryOutboxRead HistoryOutboxRead::read(
    const sync::data::repository::history::HistoryRepository& repository) {
    HistoryOutboxRead outbox;
    if (repository.holdsAtLeast(kHeldAsSnapshotFrom)) {
        outbox.snapshot_.emplace(repository.openSnapshot());
        outbox.size_ = outbox.snapshot_->count();
        return outbox;
    }
    outbox.held_ = repository.getAll([](std::string uuid, int64_t, std::string payload, bool isDeleted) {
        return itemOf(std::move(uuid), std::move(payload), isDeleted);
    });
    outbox.size_ = outbox.held_.size();
    return outbox;
}

std::vector<sync::data::synchronization::SyncItem> HistoryOutboxRead::items(size_t first,
                                                                            size_t count) const {
    if (first >= size_) return {};
    count = std::min(count, size_ - first);
    if (snapshot_) return readFromSnapshot(first, count);
    const auto rows = std::span<const SyncItem>(held_).subspan(first, count);
    return {rows.begin(), rows.end()};
}

// Rows are read by position, after the last one read, so that reading window after window reads
// each row once. Another start reads up to it from the first row.
std::vector<sync::data::synchronization::SyncItem> HistoryOutboxRead::readFromSnapshot(size_t first,
                                                                                       size_t count) const {
    const auto readOn = [this](size_t rows, const auto& keep) {
        snapshot_->forEachRowAfter(
            positionBeforeNext_, rows,
            [&](int64_t position, std::string_view uuid, std::string_view payload, bool isDeleted) {
                keep(uuid, payload, isDeleted);
                positionBeforeNext_ = position;
                ++nextIndex_;
            });
    };
    if (first < nextIndex_) {
        nextIndex_ = 0;
        positionBeforeNext_ = store::history::HistorySnapshot::kBeforeFirst;
    }
    if (first > nextIndex_) readOn(first - nextIndex_, [](std::string_view, std::string_view, bool) {});
    std::vector<SyncItem> made;
    made.reserve(count);
    readOn(count, [&](std::string_view uuid, std::string_view payload, bool isDeleted) {
        made.push_back(itemOf(std::string(uuid), std::string(payload), isDeleted));
    });
    return made;
}

std::unordered_set<std::string_view> HistoryOutboxRead::uuidsReadAmong(
    const std::vector<SyncItem>& items) const {
    if (snapshot_) return uuidsInSnapshotAmong(items);
    std::unordered_set<std::string_view> read;
    read.reserve(held_.size());
    for (const auto& row : held_)
        read.insert(row.uuid());
    std::unordered_set<std::string_view> found;
    for (const auto& item : items) {
        if (read.contains(item.uuid())) found.insert(item.uuid());
    }
    return found;
}

bool HistoryOutboxRead::holdsAsRead(const SyncItem& item) const {
    if (snapshot_) return snapshot_->holdsRow(item.uuid(), item.payload(), item.isDeleted());
    if (heldByUuid_.empty()) {
        heldByUuid_.reserve(held_.size());
        for (const auto& row : held_)
            heldByUuid_.emplace(row.uuid(), &row);
    }
    const auto row = heldByUuid_.find(item.uuid());
    return row != heldByUuid_.end() && row->second->payload() == item.payload() &&
           row->second->isDeleted() == item.isDeleted();
}

// Looked up in uuid order, a list at a time, so that the lookups walk the table's uuid index once
// from start to end rather than all over it.
std::unordered_set<std::string_view> HistoryOutboxRead::uuidsInSnapshotAmong(
    const std::vector<SyncItem>& items) const {
    std::vector<std::string_view> uuids;
    uuids.reserve(items.size());
    for (const auto& item : items)
        uuids.push_back(item.uuid());
    std::ranges::sort(uuids);
    uuids.erase(std::unique(uuids.begin(), uuids.end()), uuids.end());
    std::unordered_set<std::string_view> found;
    sync::data::repository::forEachChunkAsList(uuids, [&](const std::vector<std::string_view>& chunk) {
        snapshot_->forEachUuidWithRow(chunk, [&](std::string_view uuid) {
            if (const auto at = std::ranges::lower_bound(uuids, uuid); at != uuids.end() && *at == uuid)
                found.insert(*at);
        });
    });
    return found;
}

}  // namespace com::kurno::sync::synchronization::impl
