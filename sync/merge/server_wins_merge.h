#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/merge/merge_result.h"

namespace com::kurno::sync::merge {

// The merge of a list that keeps no synchronized snapshot: every server item becomes an action
// for the client, in the server's order, and a local change is pushed only when the server sent
// nothing under its uuid in this run. On the same uuid the server's version therefore wins and
// the local change is dropped. toAction turns one server item into the client's action.
template <class Action, class ToAction>
MergeResult<Action> serverWinsMerge(const std::vector<data::synchronization::SyncItem>& serverItems,
                                    const std::vector<data::synchronization::SyncItem>& clientItems,
                                    ToAction toAction) {
    std::unordered_set<std::string> serverUuids;
    std::vector<Action> itemsToSaveLocally;
    itemsToSaveLocally.reserve(serverItems.size());
    for (const auto& item : serverItems) {
        serverUuids.insert(item.uuid());
        itemsToSaveLocally.push_back(toAction(item));
    }
    std::vector<data::synchronization::SyncItem> itemsToSaveRemotely;
    for (const auto& item : clientItems) {
        if (!serverUuids.contains(item.uuid())) itemsToSaveRemotely.push_back(item);
    }
    return {std::move(itemsToSaveLocally), std::move(itemsToSaveRemotely)};
}

}  // namespace com::kurno::sync::merge
