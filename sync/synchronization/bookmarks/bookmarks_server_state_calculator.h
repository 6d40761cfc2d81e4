#pragma once

#include <functional>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::synchronization::impl {

// The server's current bookmark items: the last synchronized snapshot brought up to date with
// the items pulled since. Holds no state.
class BookmarksServerStateCalculator : public util::Object {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.BookmarksServerStateCalculator", util::Object)

    // The snapshot's items that no pulled item replaces, in snapshot order, then the pulled
    // items. The server keeps every version of an item in its log, so one pull can carry an
    // item and its later deletion: only the last pulled version of each uuid is kept (in the
    // place of its first), or a deleted bookmark would reach the merge alive and come back.
    std::vector<SyncItem> calculateServerState(const std::vector<SyncItem>& snapshotItems,
                                               const std::vector<SyncItem>& pulledItems) const;
    // The same items, pointing into the two lists instead of copying them.
    std::vector<const SyncItem*> serverStateOf(const std::vector<SyncItem>& snapshotItems,
                                               const std::vector<SyncItem>& pulledItems) const;

    // The same state over a snapshot read one item at a time, which is never held whole:
    // readSnapshot hands every stored item to its visitor, in order, one per uuid (the table's
    // key). Each item of the state goes to onState, in the order above, saying whether it is a
    // snapshot item; each snapshot item that a pulled item replaces goes to onReplaced, with the
    // last pulled version of its uuid.
    using ItemVisitor = std::function<void(SyncItem)>;
    void streamServerState(
        const std::function<void(const ItemVisitor&)>& readSnapshot, const std::vector<SyncItem>& pulledItems,
        const std::function<void(const SyncItem& item, bool fromSnapshot)>& onState,
        const std::function<void(const SyncItem& snapshotItem, const SyncItem& lastPulled)>& onReplaced)
        const;
};

}  // namespace com::kurno::sync::synchronization::impl
