/*
 * Defines the synchronized-password table's read, write and clear. getAll passes a row constructor
 * to the generic getAll(rowFunction), insert binds the three columns in order, and removeAll
 * clears the table.
 */
#include "sync/store/passwords/synched_password_entity_queries.h"

namespace com::kurno::sync::store::passwords {

sql::Query<SynchedPasswordEntity> SynchedPasswordEntityQueries::getAll() const {
    return getAll([](std::string uuid, std::string payload, bool isDeleted) {
        // The Row is built from the uuid, payload and flag exactly as the mapper read them.
        return SynchedPasswordEntity(std::move(uuid), std::move(payload), isDeleted);
    });
}

void SynchedPasswordEntityQueries::insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
    // REPLACE keyed by uuid: an item written again overwrites its earlier row instead of adding a
    // second one.
    driver_->execute(kInsertId, "REPLACE INTO SynchedPasswordEntity (uuid, payload, isDeleted)\nVALUES (?, ?, ?)", 3,
                     [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(uuid));
                         statement.bindText(2, std::string_view(payload));
                         statement.bindBoolean(3, isDeleted);
                     });
}

void SynchedPasswordEntityQueries::removeAll() const {
    // No parameters are bound, so the binder is null.
    driver_->execute(kRemoveAllId, "DELETE FROM SynchedPasswordEntity", 0, nullptr);
}

}  // namespace com::kurno::sync::store::passwords
