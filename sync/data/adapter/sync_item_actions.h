#pragma once

#include <optional>

#include "sync/data/entity/password.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::data::adapter {

// Sync items from the server to actions for the host. The deleted flag alone picks the action
// type (DELETE or REPLACE; settings are always REPLACE); the payload is read only when the
// item's entity name is the action's own, and an unreadable payload gives an action without
// an item. These never fail.
synchronization::BookmarkSyncAction toBookmarkSyncAction(const synchronization::SyncItem& item);
synchronization::SettingSyncAction toSettingSyncAction(const synchronization::SyncItem& item);
synchronization::AllowedPopupWebsiteSyncAction toAllowedPopupWebsiteSyncAction(
    const synchronization::SyncItem& item);
synchronization::AllowedHttpWebsiteSyncAction toAllowedHttpWebsiteSyncAction(
    const synchronization::SyncItem& item);

// The password of a "password" item, or none for another entity or an unreadable payload.
// The deleted flag is not consulted.
std::optional<entity::Password> toPassword(const synchronization::SyncItem& item);

}  // namespace com::kurno::sync::data::adapter
