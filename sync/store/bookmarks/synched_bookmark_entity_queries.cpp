/*
 * Statements on table SynchedBookmarkEntity, each run through driver_ under its own statement id.
 * getAll hands the shared getAll a factory that builds a row from uuid, payload and flag. insert
 * uses REPLACE INTO, so a second write of a uuid replaces the first.
 */
#include "sync/store/bookmarks/synched_bookmark_entity_queries.h"

namespace com::kurno::sync::store::bookmarks {

sql::Query<SynchedBookmarkEntity> SynchedBookmarkEntityQueries::getAll() const {
    return getAll([](std::string uuid, std::string payload, bool isDeleted) {
        return SynchedBookmarkEntity(std::move(uuid), std::move(payload), isDeleted);
    });
}

// The three values are bound in placeholder order: 1 is uuid, 2 is payload and 3 is isDeleted,
// which is bound as a boolean.
void SynchedBookmarkEntityQueries::insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
    driver_->execute(kInsertId, "REPLACE INTO SynchedBookmarkEntity (uuid, payload, isDeleted)\nVALUES (?, ?, ?)", 3,
                     [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(uuid));
                         statement.bindText(2, std::string_view(payload));
                         statement.bindBoolean(3, isDeleted);
                     });
}

void SynchedBookmarkEntityQueries::removeAll() const {
    driver_->execute(kRemoveAllId, "DELETE FROM SynchedBookmarkEntity", 0, nullptr);
}

}  // namespace com::kurno::sync::store::bookmarks
