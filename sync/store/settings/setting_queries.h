#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sync/store/settings/setting.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"
#include "sync/store/table_write_counter.h"
#include "sync/store/table_writes.h"

namespace com::kurno::sync::store::settings {

// The statements of table Setting. Writes replace a row with the same uuid; they are counted in
// the database too, for a reader in any opening of the store (StoredWriteCount).
class SettingQueries final : public sql::Transacter {
public:
    static constexpr sql::StatementId kGetAllId = statementId(Statement::SettingGetAll);
    static constexpr sql::StatementId kInsertId = statementId(Statement::SettingInsert);
    static constexpr sql::StatementId kRemoveAllId = statementId(Statement::SettingRemoveAll);
    static constexpr sql::StatementId kRemoveUnchangedId = statementId(Statement::SettingRemoveUnchanged);
    static constexpr sql::StatementId kGetByUuidId = statementId(Statement::SettingGetByUuid);

    explicit SettingQueries(std::shared_ptr<sql::SqlDriver> driver)
        : sql::Transacter(driver), writes_(std::move(driver), "Setting") {}

    sql::Query<Setting> getAll() const;

    // The same rows through rowFunction(uuid, payload).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::string>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::string>;
        return sql::Query<Result>(
            driver_, kGetAllId, "SELECT * FROM Setting", 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.requireText(1));
            },
            "Setting", "getAll");
    }

    // The row of one key, if any.
    sql::Query<Setting> getByUuid(const std::string& uuid) const;

    void insert(const std::string& uuid, const std::string& payload) const;
    void removeAll() const;
    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    // Removes the row of the same key while it still holds the given row's payload: a value the
    // host reported since stays.
    void removeIfUnchanged(const Setting& row) const;

    // How many writes went through this table's statements, through this opening of the store
    // (WriteCount) and as the database counts them (StoredWriteCount).
    TableWrites writesSoFar() const { return writes_.soFar(); }

private:
    TableWriteCounter writes_;
};

}  // namespace com::kurno::sync::store::settings
