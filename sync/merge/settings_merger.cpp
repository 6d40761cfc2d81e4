/*
 * Hands the settings merge to serverWinsMerge, with toSettingSyncAction turning each server item
 * into the host's setting action.
 */
#include "sync/merge/settings_merger.h"

#include "sync/data/adapter/sync_item_actions.h"
#include "sync/merge/server_wins_merge.h"

namespace com::kurno::sync::merge {

MergeResult<data::synchronization::SettingSyncAction> SettingsMerger::merge(
    const std::vector<data::synchronization::SyncItem>& serverItems,
    const std::vector<data::synchronization::SyncItem>& clientItems) const {
    // For example, server items a and b with client items b and c give two local actions and push
    // only c.
    return serverWinsMerge<data::synchronization::SettingSyncAction>(serverItems, clientItems,
                                                                     data::adapter::toSettingSyncAction);
}

}  // namespace com::kurno::sync::merge
