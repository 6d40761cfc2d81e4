/*
 * Both mergers pass their items to the shared server-wins merge, each with the adapter that turns
 * a pulled item into its own list's action type, so the two differ only in that type and adapter.
 */
#include "sync/merge/allowed_websites_mergers.h"

#include "sync/data/adapter/sync_item_actions.h"
#include "sync/merge/server_wins_merge.h"

namespace com::kurno::sync::merge {

using data::synchronization::SyncItem;

MergeResult<data::synchronization::AllowedPopupWebsiteSyncAction> AllowedPopupWebsitesMerger::merge(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) const {
    return serverWinsMerge<data::synchronization::AllowedPopupWebsiteSyncAction>(
        serverItems, clientItems, data::adapter::toAllowedPopupWebsiteSyncAction);
}

MergeResult<data::synchronization::AllowedHttpWebsiteSyncAction> AllowedHttpWebsitesMerger::merge(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) const {
    // A rule change for either list belongs in serverWinsMerge or in the adapter passed here.
    return serverWinsMerge<data::synchronization::AllowedHttpWebsiteSyncAction>(
        serverItems, clientItems, data::adapter::toAllowedHttpWebsiteSyncAction);
}

}  // namespace com::kurno::sync::merge
