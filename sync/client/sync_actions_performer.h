#pragma once

#include <vector>

#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_action.h"

namespace com::kurno::sync::client {

// The host's appliers of the engine's changes. Each receives every action of one run in one
// list (also an empty one) and answers true when the host applied them; false makes the run
// end unsuccessful without pushing. Operations are in slot order.
class SyncActionsPerformer : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.client.SyncActionsPerformer", util::Object)

    virtual bool applyAllowedHttpWebsitesActions(
        std::vector<data::synchronization::AllowedHttpWebsiteSyncAction> actions) = 0;
    virtual bool applyAllowedPopupWebsitesActions(
        std::vector<data::synchronization::AllowedPopupWebsiteSyncAction> actions) = 0;
    virtual bool applyBookmarkActions(std::vector<data::synchronization::BookmarkSyncAction> actions) = 0;
    virtual bool applyHistoryActions(std::vector<data::synchronization::HistorySyncAction> actions) = 0;
    virtual bool applyPasswordActions(std::vector<data::synchronization::PasswordSyncAction> actions) = 0;
};

}  // namespace com::kurno::sync::client
