#pragma once

#include <string>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/data/settings/setting_key.h"
#include "sync/data/synchronization/sync_action.h"

namespace com::kurno::sync::synchronization {

// The local changes a host reports between syncs. Operations are in slot order. Object is a
// virtual base: the engine and the holders implement this beside other interfaces.
class SyncActionsReceiver : public virtual util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.SyncActionsReceiver", util::Object)

    virtual void onAllowedHttpWebsiteAction(
        const data::synchronization::AllowedHttpWebsiteSyncAction& action) = 0;
    virtual void onAllowedPopupWebsiteAction(
        const data::synchronization::AllowedPopupWebsiteSyncAction& action) = 0;
    virtual void onBookmarksDeleted(const std::vector<std::string>& uuids) = 0;
    virtual void onHistoryAction(const data::synchronization::HistorySyncAction& action) = 0;
    virtual void onPasswordDeleted(const std::string& uuid) = 0;
    virtual void onSettingChanged(data::settings::SettingKey key) = 0;
    virtual void onTabAction(const data::synchronization::TabSyncAction& action) = 0;
};

}  // namespace com::kurno::sync::synchronization
