/*
 * Builds the server's current bookmark items from the last snapshot and the items pulled since.
 * LastVersions indexes a list by uuid, keeping one pointer per uuid: its last item, in the place
 * of its first. Its pointers and its string_view keys point into the caller's items, so that list
 * must outlive it and stay unchanged. The three public methods index the pulled items first, then
 * pass over the snapshot.
 */
#include "sync/synchronization/bookmarks/bookmarks_server_state_calculator.h"

#include <string_view>
#include <unordered_map>

namespace com::kurno::sync::synchronization::impl {
namespace {

using SyncItem = BookmarksServerStateCalculator::SyncItem;

// Each uuid once, in the place of its first item, holding its last.
class LastVersions {
public:
    explicit LastVersions(size_t expected) {
        items_.reserve(expected);
        placeOf_.reserve(expected);
    }

    void put(const SyncItem& item) {
        // Example: pulled d2, e1, b2, d3, e2 gives d at place 0, e at 1 and b at 2, holding d3, e2
        // and b2.
        const auto [place, isNew] = placeOf_.try_emplace(item.uuid(), items_.size());
        if (isNew) {
            items_.push_back(&item);
        } else {
            // A repeated uuid keeps its first place and takes the later item, so a later deletion
            // replaces an earlier live version.
            items_[place->second] = &item;
        }
    }

    bool contains(std::string_view uuid) const { return placeOf_.contains(uuid); }
    const SyncItem* lastOf(std::string_view uuid) const {
        const auto found = placeOf_.find(uuid);
        return found == placeOf_.end() ? nullptr : items_[found->second];
    }
    const std::vector<const SyncItem*>& items() const { return items_; }

private:
    std::vector<const SyncItem*> items_;
    std::unordered_map<std::string_view, size_t> placeOf_;
};

}  // namespace

std::vector<SyncItem> BookmarksServerStateCalculator::calculateServerState(
    const std::vector<SyncItem>& snapshotItems, const std::vector<SyncItem>& pulledItems) const {
    std::vector<SyncItem> state;
    for (const SyncItem* item : serverStateOf(snapshotItems, pulledItems))
        state.push_back(*item);
    return state;
}

std::vector<const SyncItem*> BookmarksServerStateCalculator::serverStateOf(
    const std::vector<SyncItem>& snapshotItems, const std::vector<SyncItem>& pulledItems) const {
    LastVersions pulled(pulledItems.size());
    for (const SyncItem& item : pulledItems)
        pulled.put(item);
    LastVersions kept(snapshotItems.size());
    for (const SyncItem& item : snapshotItems) {
        // A uuid that any pulled item names is dropped from the snapshot, whatever its position
        // there.
        if (!pulled.contains(item.uuid())) kept.put(item);
    }
    std::vector<const SyncItem*> state;
    state.reserve(kept.items().size() + pulled.items().size());
    state.insert(state.end(), kept.items().begin(), kept.items().end());
    state.insert(state.end(), pulled.items().begin(), pulled.items().end());
    return state;
}

void BookmarksServerStateCalculator::streamServerState(
    const std::function<void(const ItemVisitor&)>& readSnapshot, const std::vector<SyncItem>& pulledItems,
    const std::function<void(const SyncItem& item, bool fromSnapshot)>& onState,
    const std::function<void(const SyncItem& snapshotItem, const SyncItem& lastPulled)>& onReplaced) const {
    LastVersions pulled(pulledItems.size());
    for (const SyncItem& item : pulledItems)
        pulled.put(item);
    // Every pulled item is indexed before the snapshot is read, so each snapshot item is decided
    // as it arrives and never kept.
    readSnapshot([&](SyncItem item) {
        if (const SyncItem* last = pulled.lastOf(item.uuid())) {
            onReplaced(item, *last);
        } else {
            onState(item, true);
        }
    });
    // The pulled items are delivered after the whole snapshot, in the same order serverStateOf
    // gives.
    for (const SyncItem* item : pulled.items())
        onState(*item, false);
}

}  // namespace com::kurno::sync::synchronization::impl
