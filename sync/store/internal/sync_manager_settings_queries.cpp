#include "sync/store/internal/sync_manager_settings_queries.h"

namespace com::kurno::sync::store::internal {

sql::Query<SyncManagerSettings> SyncManagerSettingsQueries::getSettingByKey(
    const std::string& settingKey) const {
    return getSettingByKey(settingKey, [](std::string key, std::optional<std::string> value) {
        return SyncManagerSettings(std::move(key), std::move(value));
    });
}

void SyncManagerSettingsQueries::removeAll() const {
    driver_->execute(kRemoveAllId, "DELETE FROM SyncManagerSettings", 0, nullptr);
}

void SyncManagerSettingsQueries::setSetting(const std::string& settingKey,
                                            const std::optional<std::string>& settingValue) const {
    driver_->execute(kSetSettingId,
                     "INSERT OR REPLACE INTO SyncManagerSettings (settingKey, settingValue)\nVALUES (?, ?)",
                     2, [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(settingKey));
                         statement.bindText(2, settingValue);
                     });
}

// One statement, which reads the count and writes it back: SQLite of this build has no upsert.
void SyncManagerSettingsQueries::addToCount(const std::string& settingKey) const {
    driver_->execute(
        kAddToCountId,
        "INSERT OR REPLACE INTO SyncManagerSettings (settingKey, settingValue)\n"
        "VALUES (?1, COALESCE((SELECT CAST(settingValue AS INTEGER) + 1 FROM SyncManagerSettings\n"
        "WHERE settingKey = ?1), abs(random() / 2)))",
        1, [&](sql::SqlStatement& statement) { statement.bindText(1, std::string_view(settingKey)); });
}

}  // namespace com::kurno::sync::store::internal
