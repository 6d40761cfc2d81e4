/*
 * Defines RemoteTab's statements. The three row queries pass toRow to their templated forms, which
 * build the Query through rowQuery in the header. count and getRemoteDeviceUuids read a single
 * column each, and the writes go straight to the driver with their bound values.
 */
#include "sync/store/tabs/remote_tab_queries.h"

namespace com::kurno::sync::store::tabs {

namespace {
// Shared by getActiveTabs, getAllTabs and getTabsByDeviceUuid; it takes the columns in the order
// rowQuery reads them and moves the strings into the row.
RemoteTab toRow(std::string uuid, std::string payload, bool isDeleted, int64_t updatedAt,
                std::string deviceUuid) {
    return RemoteTab(std::move(uuid), std::move(payload), isDeleted, updatedAt, std::move(deviceUuid));
}
}  // namespace

sql::Query<int64_t> RemoteTabQueries::count() const {
    // COUNT(uuid) counts rows whose uuid is not null, and it gives 0 on an empty table. Column 0
    // is read as a long.
    return sql::Query<int64_t>(
        driver_, kCountId, "SELECT COUNT(uuid) FROM RemoteTab", 0, nullptr,
        [](sql::SqlCursor& cursor) { return cursor.requireLong(0); }, "RemoteTab", "count");
}

sql::Query<RemoteTab> RemoteTabQueries::getActiveTabs() const {
    return getActiveTabs(toRow);
}

sql::Query<RemoteTab> RemoteTabQueries::getAllTabs() const {
    return getAllTabs(toRow);
}

sql::Query<std::string> RemoteTabQueries::getRemoteDeviceUuids() const {
    // DISTINCT gives each deviceUuid once, in no stated order; on an empty table the result has no
    // rows.
    return sql::Query<std::string>(
        driver_, kGetRemoteDeviceUuidsId, "SELECT DISTINCT deviceUuid FROM RemoteTab", 0, nullptr,
        [](sql::SqlCursor& cursor) { return cursor.requireText(0); }, "RemoteTab", "getRemoteDeviceUuids");
}

sql::Query<RemoteTab> RemoteTabQueries::getTabsByDeviceUuid(const std::string& deviceUuid) const {
    return getTabsByDeviceUuid(deviceUuid, toRow);
}

void RemoteTabQueries::insert(const std::string& uuid, const std::string& deviceUuid,
                              const std::string& payload, bool isDeleted, int64_t updatedAt) const {
    driver_->execute(
        kInsertId,
        "REPLACE INTO RemoteTab (uuid, deviceUuid, payload, isDeleted, updatedAt)\nVALUES (?, ?, ?, ?, ?)", 5,
        [&](sql::SqlStatement& statement) {
            // The values are bound in the order of the statement's column list (uuid, deviceUuid,
            // payload, isDeleted, updatedAt), which differs from the order of the row's fields.
            statement.bindText(1, std::string_view(uuid));
            statement.bindText(2, std::string_view(deviceUuid));
            statement.bindText(3, std::string_view(payload));
            statement.bindBoolean(4, isDeleted);
            statement.bindLong(5, updatedAt);
        });
}

void RemoteTabQueries::remoteDeletedTabs() const {
    // Deletes only the rows stored with isDeleted = 1; active tabs stay.
    driver_->execute(kRemoteDeletedTabsId, "DELETE FROM RemoteTab\nWHERE isDeleted = 1", 0, nullptr);
}

void RemoteTabQueries::removeAll() const {
    driver_->execute(kRemoveAllId, "DELETE FROM RemoteTab", 0, nullptr);
}

void RemoteTabQueries::removeDeviceTabsOlderThanInclusive(const std::string& deviceUuid,
                                                          int64_t updatedAt) const {
    // Both conditions must hold, so other devices' rows stay. For example, with this device's rows
    // at updatedAt 100, 200 and 300 and updatedAt 200, the rows at 100 and 200 go and the row at
    // 300 stays.
    driver_->execute(kRemoveDeviceTabsOlderThanInclusiveId,
                     "DELETE FROM RemoteTab\nWHERE deviceUuid = ? AND updatedAt <= ?", 2,
                     [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(deviceUuid));
                         statement.bindLong(2, updatedAt);
                     });
}

}  // namespace com::kurno::sync::store::tabs
