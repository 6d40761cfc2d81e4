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

// Two plain statements rather than one INSERT OR REPLACE (this build's SQLite has no upsert):
// inside a transaction, a REPLACE has SQLite copy each page it touches into a statement journal
// first, each copy enciphered again, which would make every report of the host dearer. A value
// that does not read as a number starts again too.
void SyncManagerSettingsQueries::addToCount(const std::string& settingKey) const {
    const auto bindKey = [&](sql::SqlStatement& statement) {
        statement.bindText(1, std::string_view(settingKey));
    };
    driver_->execute(kAddToCountId,
                     "UPDATE SyncManagerSettings\n"
                     "SET settingValue = ifnull(CAST(settingValue AS INTEGER), abs(random() / 2)) + 1\n"
                     "WHERE settingKey = ?",
                     1, bindKey);
    driver_->execute(kStartCountId,
                     "INSERT OR IGNORE INTO SyncManagerSettings (settingKey, settingValue)\n"
                     "VALUES (?, abs(random() / 2))",
                     1, bindKey);
}

}  // namespace com::kurno::sync::store::internal
