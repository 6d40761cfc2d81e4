/*
 * Runs the Setting table's statements. Every write is wrapped in writes_.write so that it is
 * counted, while the two reads build Query objects that run later.
 */
#include "sync/store/settings/setting_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::settings {

sql::Query<Setting> SettingQueries::getAll() const {
    return getAll(
        [](std::string uuid, std::string payload) { return Setting(std::move(uuid), std::move(payload)); });
}

sql::Query<Setting> SettingQueries::getByUuid(const std::string& uuid) const {
    // The returned Query keeps the binder and may bind after this call returns, so the lambda
    // holds its own copy of uuid. Columns 0 and 1 are uuid and payload, in table order.
    return sql::Query<Setting>(
        driver_, kGetByUuidId, "SELECT * FROM Setting\nWHERE uuid = ?", 1,
        [uuid](sql::SqlStatement& statement) { statement.bindText(1, std::string_view(uuid)); },
        [](sql::SqlCursor& cursor) { return Setting(cursor.requireText(0), cursor.requireText(1)); },
        "Setting", "getByUuid");
}

void SettingQueries::insert(const std::string& uuid, const std::string& payload) const {
    // Counted through writes_; REPLACE overwrites the payload of an existing key.
    writes_.write([&] {
        driver_->execute(kInsertId, "REPLACE INTO Setting (uuid, payload)\nVALUES (?, ?)", 2,
                         [&](sql::SqlStatement& statement) {
                             statement.bindText(1, std::string_view(uuid));
                             statement.bindText(2, std::string_view(payload));
                         });
    });
}

void SettingQueries::removeAll() const {
    // Goes through the counter like every other write here.
    writes_.write([&] { driver_->execute(kRemoveAllId, "DELETE FROM Setting", 0, nullptr); });
}

void SettingQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    writes_.write([&] { sql::deleteWhereUuidIn(*driver_, "Setting", uuids); });
}

void SettingQueries::removeIfUnchanged(const Setting& row) const {
    writes_.write([&] {
        // Deletes only on an exact payload match. A row read with payload "a" is removed, but if
        // the host has since written "b" for that key, the DELETE matches nothing and the new
        // value stays.
        driver_->execute(kRemoveUnchangedId, "DELETE FROM Setting\nWHERE uuid = ? AND payload = ?", 2,
                         [&](sql::SqlStatement& statement) {
                             statement.bindText(1, std::string_view(row.uuid()));
                             statement.bindText(2, std::string_view(row.payload()));
                         });
    });
}

}  // namespace com::kurno::sync::store::settings
