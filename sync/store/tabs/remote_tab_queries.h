/*
 * Declares RemoteTab's statements and their ids on top of sql::Transacter, which holds the driver.
 * Each row query exists twice: a templated form that takes any callable of (uuid, payload,
 * isDeleted, updatedAt, deviceUuid) and yields a Query of what that callable returns, and a plain
 * form defined in the .cpp that passes toRow. Both forms go through the private rowQuery. It binds
 * the one optional text argument and reads the five columns by position.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"
#include "sync/store/tabs/remote_tab.h"

namespace com::kurno::sync::store::tabs {

// The statements of table RemoteTab: the open tabs of the user's other devices.
class RemoteTabQueries final : public sql::Transacter {
public:
    // Each statement's id comes from the shared Statement list and is handed to the driver with
    // that statement's SQL text.
    static constexpr sql::StatementId kCountId = statementId(Statement::RemoteTabCount);
    static constexpr sql::StatementId kGetActiveTabsId = statementId(Statement::RemoteTabGetActiveTabs);
    static constexpr sql::StatementId kGetAllTabsId = statementId(Statement::RemoteTabGetAllTabs);
    static constexpr sql::StatementId kGetRemoteDeviceUuidsId =
        statementId(Statement::RemoteTabGetRemoteDeviceUuids);
    static constexpr sql::StatementId kGetTabsByDeviceUuidId =
        statementId(Statement::RemoteTabGetTabsByDeviceUuid);
    static constexpr sql::StatementId kInsertId = statementId(Statement::RemoteTabInsert);
    static constexpr sql::StatementId kRemoteDeletedTabsId =
        statementId(Statement::RemoteTabRemoteDeletedTabs);
    static constexpr sql::StatementId kRemoveAllId = statementId(Statement::RemoteTabRemoveAll);
    static constexpr sql::StatementId kRemoveDeviceTabsOlderThanInclusiveId =
        statementId(Statement::RemoteTabRemoveDeviceTabsOlderThanInclusive);

    explicit RemoteTabQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    sql::Query<int64_t> count() const;

    // Rows not marked deleted.
    sql::Query<RemoteTab> getActiveTabs() const;
    // The result type follows from rowFunction, so a caller can map rows to its own type without
    // building RemoteTab.
    template <class RowFunction>
    auto getActiveTabs(RowFunction rowFunction) const {
        return rowQuery(kGetActiveTabsId, "SELECT * FROM RemoteTab\nWHERE isDeleted = 0", "getActiveTabs",
                        std::move(rowFunction));
    }

    sql::Query<RemoteTab> getAllTabs() const;
    template <class RowFunction>
    auto getAllTabs(RowFunction rowFunction) const {
        return rowQuery(kGetAllTabsId, "SELECT * FROM RemoteTab", "getAllTabs", std::move(rowFunction));
    }

    // Each device id once.
    sql::Query<std::string> getRemoteDeviceUuids() const;

    // That device's rows, newest updatedAt first.
    sql::Query<RemoteTab> getTabsByDeviceUuid(const std::string& deviceUuid) const;
    template <class RowFunction>
    auto getTabsByDeviceUuid(const std::string& deviceUuid, RowFunction rowFunction) const {
        // The single placeholder is filled by rowQuery, which binds deviceUuid at position 1.
        return rowQuery(kGetTabsByDeviceUuidId,
                        "SELECT * FROM RemoteTab\nWHERE deviceUuid = (?)\nORDER BY updatedAt DESC",
                        "getTabsByDeviceUuid", std::move(rowFunction), deviceUuid);
    }

    // The parameter order (uuid, deviceUuid, payload, isDeleted, updatedAt) differs from the
    // constructor and row order, so callers must pass deviceUuid second.
    void insert(const std::string& uuid, const std::string& deviceUuid, const std::string& payload,
                bool isDeleted, int64_t updatedAt) const;
    // Removes the rows marked deleted.
    void remoteDeletedTabs() const;
    void removeAll() const;
    // Removes that device's rows stored at or before updatedAt.
    void removeDeviceTabsOlderThanInclusive(const std::string& deviceUuid, int64_t updatedAt) const;

private:
    // Rows read as (uuid, payload, isDeleted, updatedAt, deviceUuid); an argument, when given,
    // is bound at position 1.
    template <class RowFunction>
    auto rowQuery(sql::StatementId id, const char* sql, const char* label, RowFunction rowFunction,
                  std::optional<std::string> argument = std::nullopt) const
        -> sql::Query<
            std::invoke_result_t<RowFunction, std::string, std::string, bool, int64_t, std::string>> {
        using Result =
            std::invoke_result_t<RowFunction, std::string, std::string, bool, int64_t, std::string>;
        // This stays empty when there is no argument, which matches the parameter count of 0
        // passed below.
        sql::Binder binder;
        if (argument) {
            // The lambda captures a copy of the text, so the binder does not depend on the
            // optional, which ends with this call.
            binder = [value = *argument](sql::SqlStatement& statement) {
                statement.bindText(1, std::string_view(value));
            };
        }
        // The parameter count is 1 exactly when a binder was set.
        return sql::Query<Result>(
            driver_, id, sql, argument ? 1 : 0, std::move(binder),
            [rowFunction](sql::SqlCursor& cursor) {
                // The columns are read by index, 0 to 4, so SELECT * must give them as uuid,
                // payload, isDeleted, updatedAt, deviceUuid. A table whose columns come in another
                // order would feed the row function the wrong values.
                return rowFunction(cursor.requireText(0), cursor.requireText(1), cursor.requireFlag(2),
                                   cursor.requireLong(3), cursor.requireText(4));
            },
            "RemoteTab", label);
    }
};

}  // namespace com::kurno::sync::store::tabs
