#pragma once

#include <vector>

#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/merge/merge_result.h"

namespace com::kurno::sync::merge {

// Settings pulled from the server against the host's pending setting changes: the server's
// value of a key wins, and the host's change to that key is neither pushed nor applied. Every
// server item becomes a REPLACE action (a setting is never deleted on the host), with no
// setting when the item is of another entity or its payload does not read.
class SettingsMerger final {
public:
    MergeResult<data::synchronization::SettingSyncAction> merge(
        const std::vector<data::synchronization::SyncItem>& serverItems,
        const std::vector<data::synchronization::SyncItem>& clientItems) const;
};

}  // namespace com::kurno::sync::merge
