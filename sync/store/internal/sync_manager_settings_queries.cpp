#include "sync/store/internal/sync_manager_settings_queries.h"

namespace com::kurno::sync::store::internal {

namespace {

// Compared as bytes, as the key column is, the keys that begin with "key." are exactly those from
// "key." up to "key/" ('/' follows '.'): the primary key's index finds them as one range. Unlike
// LIKE, it tells upper from lower case and takes a key's '_' and '%' as themselves.
constexpr const char* kGetByKeyOrSubkey =
    "SELECT * FROM SyncManagerSettings\nWHERE settingKey = ? OR (settingKey >= ? AND settingKey < ?)";
constexpr const char* kGetKeysByKeyOrSubkey =
    "SELECT settingKey FROM SyncManagerSettings\nWHERE settingKey = ? OR (settingKey >= ? AND settingKey < "
    "?)";
constexpr const char* kRemoveByKeyOrSubkey =
    "DELETE FROM SyncManagerSettings\nWHERE settingKey = ? OR (settingKey >= ? AND settingKey < ?)";

sql::Binder bindKeyOrSubkey(const std::string& settingKey) {
    return [key = settingKey, firstSubkey = settingKey + ".",
            pastSubkeys = settingKey + "/"](sql::SqlStatement& statement) {
        statement.bindText(1, std::string_view(key));
        statement.bindText(2, std::string_view(firstSubkey));
        statement.bindText(3, std::string_view(pastSubkeys));
    };
}

}  // namespace

sql::Query<SyncManagerSettings> SyncManagerSettingsQueries::getSettingByKey(
    const std::string& settingKey) const {
    return getSettingByKey(settingKey, [](std::string key, std::optional<std::string> value) {
        return SyncManagerSettings(std::move(key), std::move(value));
    });
}

sql::Query<SyncManagerSettings> SyncManagerSettingsQueries::getSettingsByKeyOrSubkey(
    const std::string& settingKey) const {
    return sql::Query<SyncManagerSettings>(
        driver_, kGetByKeyOrSubkeyId, kGetByKeyOrSubkey, 3, bindKeyOrSubkey(settingKey),
        [](sql::SqlCursor& cursor) { return SyncManagerSettings(cursor.requireText(0), cursor.getText(1)); },
        "SyncManagerSettings", "getSettingsByKeyOrSubkey");
}

sql::Query<std::string> SyncManagerSettingsQueries::getKeysByKeyOrSubkey(
    const std::string& settingKey) const {
    return sql::Query<std::string>(
        driver_, kGetKeysByKeyOrSubkeyId, kGetKeysByKeyOrSubkey, 3, bindKeyOrSubkey(settingKey),
        [](sql::SqlCursor& cursor) { return cursor.requireText(0); }, "SyncManagerSettings",
        "getKeysByKeyOrSubkey");
}

void SyncManagerSettingsQueries::removeByKeyOrSubkey(const std::string& settingKey) const {
    driver_->execute(kRemoveByKeyOrSubkeyId, kRemoveByKeyOrSubkey, 3, bindKeyOrSubkey(settingKey));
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
