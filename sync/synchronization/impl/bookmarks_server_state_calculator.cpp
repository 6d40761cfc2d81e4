/*
 * Builds the server's state from a snapshot plus the pulled items. Snapshot items whose uuid was
 * not pulled come first, in snapshot order, followed by the pulled items. Each uuid appears once.
 */
#include "sync/synchronization/impl/bookmarks_server_state_calculator.h"

#include <string>

#include "sync/data/model/ordered_map.h"

namespace com::kurno::sync::synchronization::impl {

std::vector<BookmarksServerStateCalculator::SyncItem> BookmarksServerStateCalculator::calculateServerState(
    const std::vector<SyncItem>& snapshotItems, const std::vector<SyncItem>& pulledItems) const {
    // The maps hold pointers into both input vectors. Items are copied only into the returned
    // state.
    util::OrderedMap<std::string, const SyncItem*> kept;
    for (const SyncItem& item : snapshotItems)
        kept.put(item.uuid(), &item);
    util::OrderedMap<std::string, const SyncItem*> pulled;
    for (const SyncItem& item : pulledItems) {
        // Erasing here means a pulled uuid replaces the snapshot's version instead of appearing
        // twice.
        kept.erase(item.uuid());
        pulled.put(item.uuid(), &item);
    }
    std::vector<SyncItem> state;
    state.reserve(kept.size() + pulled.size());
    for (const auto& [uuid, item] : kept)
        state.push_back(*item);
    for (const auto& [uuid, item] : pulled)
        state.push_back(*item);
    return state;
}

}  // namespace com::kurno::sync::synchronization::impl
