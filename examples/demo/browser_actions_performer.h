#pragma once

#include <memory>
#include <vector>

#include "sync/client/sync_actions_performer.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/in_memory_data_provider.h"

namespace kurno::demo {

// Applies the engine's actions to the in-memory host data the way a browser's bookmark tree
// takes them: a folder that changes its id keeps its contents, so the children of the old id
// move to the new one before the change is applied. Everything else is applied exactly as given.
class BrowserActionsPerformer final : public com::kurno::sync::client::SyncActionsPerformer {
public:
    explicit BrowserActionsPerformer(testing::InMemoryDataProvider& data) : data_(data), applying_(data) {}

    bool applyAllowedHttpWebsitesActions(
        std::vector<com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction> actions) override {
        return applying_.applyAllowedHttpWebsitesActions(std::move(actions));
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction> actions)
        override {
        return applying_.applyAllowedPopupWebsitesActions(std::move(actions));
    }
    bool applyBookmarkActions(
        std::vector<com::kurno::sync::data::synchronization::BookmarkSyncAction> actions) override;
    bool applyHistoryActions(
        std::vector<com::kurno::sync::data::synchronization::HistorySyncAction> actions) override {
        return applying_.applyHistoryActions(std::move(actions));
    }
    bool applyPasswordActions(
        std::vector<com::kurno::sync::data::synchronization::PasswordSyncAction> actions) override {
        return applying_.applyPasswordActions(std::move(actions));
    }

private:
    testing::InMemoryDataProvider& data_;
    testing::ApplyingActionsPerformer applying_;
};

}  // namespace kurno::demo
