#pragma once

#include <vector>

#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/merge/merge_result.h"

namespace com::kurno::sync::merge {

// The two per-site permission lists merge alike: every pulled site becomes an action for the
// host (DELETE when the server deleted it, else REPLACE), and a local change to a site the
// server also sent in this run is dropped, so the server's version wins.
class AllowedPopupWebsitesMerger final {
public:
    MergeResult<data::synchronization::AllowedPopupWebsiteSyncAction> merge(
        const std::vector<data::synchronization::SyncItem>& serverItems,
        const std::vector<data::synchronization::SyncItem>& clientItems) const;
};

class AllowedHttpWebsitesMerger final {
public:
    MergeResult<data::synchronization::AllowedHttpWebsiteSyncAction> merge(
        const std::vector<data::synchronization::SyncItem>& serverItems,
        const std::vector<data::synchronization::SyncItem>& clientItems) const;
};

}  // namespace com::kurno::sync::merge
