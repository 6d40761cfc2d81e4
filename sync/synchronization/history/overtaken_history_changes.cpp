/*
 * For each entry that has queued rows, finds a pulled item that repeats a queued row exactly and
 * is followed, later in the pull, by a differing last item for that entry. Those rows are the
 * changes the server has already overtaken. Pulled items of entries with no queued row are
 * ignored. When nothing is queued, the function returns an empty list at once.
 */
#include "sync/synchronization/history/overtaken_history_changes.h"

#include <string>
#include <unordered_map>

namespace com::kurno::sync::synchronization::impl {

namespace {

using sync::data::synchronization::SyncItem;

// The uuid is not compared because callers only compare items of the same entry.
bool sameItem(const SyncItem& left, const SyncItem& right) {
    return left.payload() == right.payload() && left.isDeleted() == right.isDeleted();
}

// Each queued entry's pulled items, in order; other entries' are not held.
std::unordered_map<std::string_view, std::vector<const SyncItem*>> pulledOfQueued(
    const std::vector<SyncItem>& pulled, const std::unordered_set<std::string_view>& queued) {
    std::unordered_map<std::string_view, std::vector<const SyncItem*>> byUuid;
    for (const auto& item : pulled) {
        // The map's keys and pointers refer into the pulled vector, so the map is only valid while
        // that vector lives.
        if (queued.contains(item.uuid())) byUuid[item.uuid()].push_back(&item);
    }
    return byUuid;
}

}  // namespace

std::vector<SyncItem> overtakenQueuedChanges(const std::vector<SyncItem>& pulled,
                                             const std::unordered_set<std::string_view>& queued,
                                             const HistoryOutboxRead& outbox) {
    std::vector<SyncItem> overtaken;
    if (queued.empty()) return overtaken;
    // The map is unordered, so the result follows its iteration order, not pulled order.
    for (const auto& [uuid, items] : pulledOfQueued(pulled, queued)) {
        // Each key was created by a push_back, so the list of items is never empty.
        const SyncItem& last = *items.back();
        // The last item is never tested. Pulled A1, A2, A3 with A1 read and unlike A3 yields A1,
        // and the break keeps at most one per entry.
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            const SyncItem& earlier = *items[i];
            if (!sameItem(earlier, last) && outbox.holdsAsRead(earlier)) {
                overtaken.push_back(earlier);
                break;
            }
        }
    }
    return overtaken;
}

}  // namespace com::kurno::sync::synchronization::impl
