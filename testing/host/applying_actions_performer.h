#pragma once

#include <functional>
#include <vector>

#include "sync/client/sync_actions_performer.h"
#include "testing/host/in_memory_data_provider.h"

namespace kurno::testing {

// A host that really applies the engine's actions to its data held in memory, exactly as given:
// REPLACE overwrites the item held under the action's id in place (or appends it), CHANGE_UUID
// gives the item held under the action's id the id and state of the action's item (a folder's
// children follow it to the new id, as in a browser's tree), DELETE removes the item. Times and every other
// field are kept as the action carries them, so two devices syncing through this host do not ping-pong.
// Websites are keyed by their host.
//
// `refuseAll` makes every apply answer false without touching the data (a host that cannot
// apply); `appliedCalls` counts the lists applied; `whileApplying`, when set, runs at the start of
// every apply, as the host's own work done while a run waits on it.
class ApplyingActionsPerformer final : public com::kurno::sync::client::SyncActionsPerformer {
public:
    explicit ApplyingActionsPerformer(InMemoryDataProvider& data) : data_(data) {}

    bool refuseAll = false;
    int appliedCalls = 0;
    std::function<void()> whileApplying;

    bool applyAllowedHttpWebsitesActions(
        std::vector<com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction> actions) override;
    bool applyAllowedPopupWebsitesActions(
        std::vector<com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction> actions) override;
    bool applyBookmarkActions(
        std::vector<com::kurno::sync::data::synchronization::BookmarkSyncAction> actions) override;
    bool applyHistoryActions(
        std::vector<com::kurno::sync::data::synchronization::HistorySyncAction> actions) override;
    bool applyPasswordActions(
        std::vector<com::kurno::sync::data::synchronization::PasswordSyncAction> actions) override;

private:
    // Counts the call and answers whether the host takes it.
    bool accept();

    InMemoryDataProvider& data_;
};

}  // namespace kurno::testing
