/*
 * Defines the statements of the uuid-only table of local password deletions. getAll maps each row
 * to its uuid string, insert writes one uuid, removeAll clears the table, and removeByUuids hands
 * the whole list to a shared helper.
 */
#include "sync/store/passwords/deleted_password_entity_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::passwords {

sql::Query<std::string> DeletedPasswordEntityQueries::getAll() const {
    // Column 0 is read as the uuid; any further column would be ignored.
    return sql::Query<std::string>(
        driver_, kGetAllId, "SELECT * FROM DeletedPasswordEntity", 0, nullptr,
        [](sql::SqlCursor& cursor) { return cursor.requireText(0); }, "DeletedPasswordEntity", "getAll");
}

void DeletedPasswordEntityQueries::insert(const std::string& uuid) const {
    // REPLACE means inserting the same uuid twice still leaves one row.
    driver_->execute(kInsertId, "REPLACE INTO DeletedPasswordEntity (uuid)\nVALUES (?)", 1,
                     [&](sql::SqlStatement& statement) { statement.bindText(1, std::string_view(uuid)); });
}

void DeletedPasswordEntityQueries::removeAll() const {
    driver_->execute(kRemoveAllId, "DELETE FROM DeletedPasswordEntity", 0, nullptr);
}

void DeletedPasswordEntityQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    // Only the table name and the list are passed; the helper builds the delete statement from
    // them.
    sql::deleteWhereUuidIn(*driver_, "DeletedPasswordEntity", uuids);
}

}  // namespace com::kurno::sync::store::passwords
