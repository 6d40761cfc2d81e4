#pragma once

#include <cstdint>

#include "sync/store/sql/sql_executor.h"

namespace com::kurno::sync::store {

// Every statement the store keeps prepared, by name. A statement's identity keys each
// connection's cache of prepared statements, so no two may share one: a single enumeration
// gives each its own. Statements built for one call (lists of uuids, the schema) have none.
enum class Statement : int32_t {
    PendingHistoryChangeGetAll,
    PendingHistoryChangeInsert,
    PendingHistoryChangeRemoveAll,
    PendingHistoryChangeRemoveUnchanged,
    PendingHistoryChangeRemoveByUuid,
    PendingHistoryChangeCount,
    PendingHistoryChangeGetAfter,
    PendingHistoryChangeGetByUuid,
    DeletedBookmarkGetAll,
    DeletedBookmarkInsert,
    DeletedBookmarkRemoveAll,
    SynchedBookmarkGetAll,
    SynchedBookmarkInsert,
    SynchedBookmarkRemoveAll,
    SynchedBookmarkGetPlaced,
    SynchedBookmarkInsertAt,
    SettingGetAll,
    SettingInsert,
    SettingRemoveAll,
    SettingRemoveUnchanged,
    SettingGetByUuid,
    AllowedPopupWebsiteGetAll,
    AllowedPopupWebsiteInsert,
    AllowedPopupWebsiteRemoveAll,
    AllowedPopupWebsiteRemoveUnchanged,
    AllowedHttpWebsiteGetAll,
    AllowedHttpWebsiteInsert,
    AllowedHttpWebsiteRemoveAll,
    AllowedHttpWebsiteRemoveUnchanged,
    DeletedPasswordGetAll,
    DeletedPasswordInsert,
    DeletedPasswordRemoveAll,
    SynchedPasswordGetAll,
    SynchedPasswordInsert,
    SynchedPasswordRemoveAll,
    SynchedPasswordGetPlaced,
    SynchedPasswordInsertAt,
    LocalTabGetAll,
    LocalTabInsert,
    LocalTabRemoveAll,
    LocalTabRemoveUnchanged,
    RemoteTabCount,
    RemoteTabGetActiveTabs,
    RemoteTabGetAllTabs,
    RemoteTabGetRemoteDeviceUuids,
    RemoteTabGetTabsByDeviceUuid,
    RemoteTabInsert,
    RemoteTabRemoteDeletedTabs,
    RemoteTabRemoveAll,
    RemoteTabRemoveDeviceTabsOlderThanInclusive,
    OffsetGet,
    OffsetInsert,
    OffsetRemoveAll,
    SyncManagerSettingsGetByKey,
    SyncManagerSettingsRemoveAll,
    SyncManagerSettingsSet,
    SyncManagerSettingsAddToCount,
    SyncManagerSettingsStartCount,
    SyncManagerSettingsGetByKeyOrSubkey,
    SyncManagerSettingsGetKeysByKeyOrSubkey,
    SyncManagerSettingsRemoveByKeyOrSubkey,
};

constexpr sql::StatementId statementId(Statement statement) {
    return static_cast<int32_t>(statement);
}

// The three statements of a simple table.
struct TableStatements {
    Statement getAll;
    Statement insert;
    Statement removeAll;
};

// The two more statements of a snapshot table, whose rows keep the order they were written in.
struct PlacedStatements {
    Statement getPlaced;
    Statement insertAt;
};

}  // namespace com::kurno::sync::store
