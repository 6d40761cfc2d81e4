#pragma once

#include <vector>

#include "sync/data/synchronization/sync_action.h"
#include "sync/synchronization/bookmarks/bookmarks_by_uuid.h"

namespace com::kurno::sync::synchronization::impl {

// Whether the actions, applied in order to the host's tree as it is now, would leave an item in a
// folder the host no longer holds. The merge places every item from the tree it read; the user may
// since have removed a folder the run fills, or put an item into a folder the run removes. An item
// already outside every folder before the apply is none of the actions' doing and is not counted.
bool applyLeavesItemsWithoutFolder(
    const BookmarksByUuid& hostNow,
    const std::vector<sync::data::synchronization::BookmarkSyncAction>& actions);

}  // namespace com::kurno::sync::synchronization::impl
