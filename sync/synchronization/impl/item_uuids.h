#pragma once

#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::synchronization::impl {

// The uuids of the items, in order: what an outbox is emptied by after a push.
inline std::vector<std::string> uuidsOf(const std::vector<sync::data::synchronization::SyncItem>& items) {
    std::vector<std::string> uuids;
    uuids.reserve(items.size());
    for (const auto& item : items)
        uuids.push_back(item.uuid());
    return uuids;
}

}  // namespace com::kurno::sync::synchronization::impl
