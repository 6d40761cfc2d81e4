/*
 * Statements on table DeletedBookmarkEntity, each run through driver_ under its own statement id.
 * getAll answers a Query that maps column 0 of each row to its uuid text. insert uses REPLACE
 * INTO, so inserting a uuid twice keeps one row. removeByUuids hands the whole list to the shared
 * deleteWhereUuidIn helper.
 */
#include "sync/store/bookmarks/deleted_bookmark_entity_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::bookmarks {

sql::Query<std::string> DeletedBookmarkEntityQueries::getAll() const {
    return sql::Query<std::string>(
        driver_, kGetAllId, "SELECT * FROM DeletedBookmarkEntity", 0, nullptr,
        [](sql::SqlCursor& cursor) { return cursor.requireText(0); }, "DeletedBookmarkEntity", "getAll");
}

void DeletedBookmarkEntityQueries::insert(const std::string& uuid) const {
    // One placeholder, so the count is 1 and the binder sets index 1; SQLite placeholders count
    // from 1.
    driver_->execute(kInsertId, "REPLACE INTO DeletedBookmarkEntity (uuid)\nVALUES (?)", 1,
                     [&](sql::SqlStatement& statement) { statement.bindText(1, std::string_view(uuid)); });
}

void DeletedBookmarkEntityQueries::removeAll() const {
    // No parameters, so the count is 0 and no binder is passed.
    driver_->execute(kRemoveAllId, "DELETE FROM DeletedBookmarkEntity", 0, nullptr);
}

void DeletedBookmarkEntityQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    sql::deleteWhereUuidIn(*driver_, "DeletedBookmarkEntity", uuids);
}

}  // namespace com::kurno::sync::store::bookmarks
