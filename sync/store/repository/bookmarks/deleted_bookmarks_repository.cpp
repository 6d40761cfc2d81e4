/*
 * Stores and clears the uuids of locally deleted bookmarks through the generated queries, cutting
 * every list into pieces of kChunkSize so that no statement binds too many values. Inserts commit
 * one transaction per piece, so a failure in a later piece leaves the earlier pieces written; an
 * empty list touches nothing.
 */
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"

#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::bookmarks {

std::vector<std::string> DeletedBookmarksRepository::getAll() const {
    return queries_.getAll().executeAsList();
}

void DeletedBookmarksRepository::insert(const std::vector<std::string>& uuids) const {
    forEachChunk(uuids, [&](std::span<const std::string> chunk) {
        queries_.transaction([&] {
            for (const auto& uuid : chunk)
                queries_.insert(uuid);
        });
    });
}

void DeletedBookmarksRepository::remove(const std::vector<std::string>& uuids) const {
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) { queries_.removeByUuids(chunk); });
}

void DeletedBookmarksRepository::removeQueued(const std::vector<store::QueuedUuid>& queued) const {
    forEachChunk(queued, [&](std::span<const store::QueuedUuid> chunk) { queries_.removeQueued(chunk); });
}

void DeletedBookmarksRepository::removeAll() const {
    queries_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::bookmarks
