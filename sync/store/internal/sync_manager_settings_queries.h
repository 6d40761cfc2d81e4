#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "sync/store/internal/sync_manager_settings.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"

namespace com::kurno::sync::store::internal {

// The statements of table SyncManagerSettings: the library's own settings as key and text.
class SyncManagerSettingsQueries final : public sql::Transacter {
public:
    static constexpr sql::StatementId kGetSettingByKeyId =
        statementId(Statement::SyncManagerSettingsGetByKey);
    static constexpr sql::StatementId kRemoveAllId = statementId(Statement::SyncManagerSettingsRemoveAll);
    static constexpr sql::StatementId kSetSettingId = statementId(Statement::SyncManagerSettingsSet);
    static constexpr sql::StatementId kAddToCountId = statementId(Statement::SyncManagerSettingsAddToCount);
    static constexpr sql::StatementId kStartCountId = statementId(Statement::SyncManagerSettingsStartCount);
    static constexpr sql::StatementId kGetByKeyOrSubkeyId =
        statementId(Statement::SyncManagerSettingsGetByKeyOrSubkey);
    static constexpr sql::StatementId kGetKeysByKeyOrSubkeyId =
        statementId(Statement::SyncManagerSettingsGetKeysByKeyOrSubkey);
    static constexpr sql::StatementId kRemoveByKeyOrSubkeyId =
        statementId(Statement::SyncManagerSettingsRemoveByKeyOrSubkey);

    explicit SyncManagerSettingsQueries(std::shared_ptr<sql::SqlDriver> driver)
        : sql::Transacter(std::move(driver)) {}

    sql::Query<SyncManagerSettings> getSettingByKey(const std::string& settingKey) const;
    template <class RowFunction>
    auto getSettingByKey(const std::string& settingKey, RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::optional<std::string>>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::optional<std::string>>;
        return sql::Query<Result>(
            driver_, kGetSettingByKeyId, "SELECT * FROM SyncManagerSettings\nWHERE settingKey = ?\nLIMIT 1",
            1,
            [settingKey](sql::SqlStatement& statement) {
                statement.bindText(1, std::string_view(settingKey));
            },
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.getText(1));
            },
            "SyncManagerSettings", "getSettingByKey");
    }

    // A setting stored in several rows keeps them under its key and its subkeys, the key followed
    // by a dot and anything ("key.1", "key.x"): these read and remove all of them, in no order.
    sql::Query<SyncManagerSettings> getSettingsByKeyOrSubkey(const std::string& settingKey) const;
    // Only the keys, read from the index alone, however large the values.
    sql::Query<std::string> getKeysByKeyOrSubkey(const std::string& settingKey) const;
    void removeByKeyOrSubkey(const std::string& settingKey) const;

    void removeAll() const;
    // An absent value is stored as NULL.
    void setSetting(const std::string& settingKey, const std::optional<std::string>& settingValue) const;
    // Adds one to the count stored under the key; run it in a transaction. A key without a count
    // (none yet, or cleared with the other settings) starts at a random value below 2^62, far
    // from any value the count held before: a reader that compares two values it read cannot take
    // a count that started again for one that never moved.
    void addToCount(const std::string& settingKey) const;
};

}  // namespace com::kurno::sync::store::internal
