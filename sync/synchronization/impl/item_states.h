#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::synchronization::impl {

// Whether two items leave the host in the same state; a deletion's payload carries nothing the
// host reads.
inline bool sameState(const sync::data::synchronization::SyncItem& left,
                      const sync::data::synchronization::SyncItem& right) {
    return left.isDeleted() == right.isDeleted() && (left.isDeleted() || left.payload() == right.payload());
}

// Each uuid's last item among the items, held in place.
inline std::unordered_map<std::string, const sync::data::synchronization::SyncItem*> lastByUuid(
    const std::vector<sync::data::synchronization::SyncItem>& items) {
    std::unordered_map<std::string, const sync::data::synchronization::SyncItem*> byUuid;
    for (const auto& item : items)
        byUuid.insert_or_assign(item.uuid(), &item);
    return byUuid;
}

// Each uuid's items among the items, in order, held in place.
inline std::unordered_map<std::string, std::vector<const sync::data::synchronization::SyncItem*>> itemsByUuid(
    const std::vector<sync::data::synchronization::SyncItem>& items) {
    std::unordered_map<std::string, std::vector<const sync::data::synchronization::SyncItem*>> byUuid;
    for (const auto& item : items)
        byUuid[item.uuid()].push_back(&item);
    return byUuid;
}

// The items, in order, but those under the uuids.
inline std::vector<sync::data::synchronization::SyncItem> withoutUuids(
    const std::vector<sync::data::synchronization::SyncItem>& items,
    const std::unordered_set<std::string>& uuids) {
    if (uuids.empty()) return items;
    std::vector<sync::data::synchronization::SyncItem> kept;
    kept.reserve(items.size());
    for (const auto& item : items) {
        if (!uuids.contains(item.uuid())) kept.push_back(item);
    }
    return kept;
}

}  // namespace com::kurno::sync::synchronization::impl
