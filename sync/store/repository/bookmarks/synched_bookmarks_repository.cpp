/*
 * Reads and writes the last synchronized bookmark snapshot, turning each stored row into a
 * SyncItem named as a bookmark, since the table keeps no entity name. Inserts go in pieces of
 * kChunkSize, each committed on its own, while replaceAll hands the whole list to the shared
 * snapshot-row routine.
 */
#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"

#include "sync/data/entity_type_name.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/repository/snapshot_rows.h"

namespace com::kurno::sync::data::repository::bookmarks {

std::vector<store::bookmarks::SynchedBookmarkEntity> SynchedBookmarksRepository::getAll() const {
    return queries_.getAll().executeAsList();
}

std::vector<synchronization::SyncItem> SynchedBookmarksRepository::getAllItems() const {
    return queries_
        .getAll([](std::string uuid, std::string payload, bool isDeleted) {
            return synchronization::SyncItem(std::move(uuid), EntityTypeName::BOOKMARK, std::move(payload),
                                             isDeleted);
        })
        .executeAsList();
}

void SynchedBookmarksRepository::forEachItem(
    const std::function<void(synchronization::SyncItem)>& visit) const {
    // The query also passes each row's id, which building an item does not need, so it is ignored
    // here.
    queries_.forEachPlacedRow([&](int64_t /*rowid*/, std::string uuid, std::string payload, bool isDeleted) {
        visit(synchronization::SyncItem(std::move(uuid), EntityTypeName::BOOKMARK, std::move(payload),
                                        isDeleted));
    });
}

void SynchedBookmarksRepository::insert(const std::vector<synchronization::SyncItem>& items) const {
    // Each piece has its own transaction, so a failure in a later piece leaves the earlier pieces
    // committed and the snapshot partly written.
    forEachChunk(items, [&](std::span<const synchronization::SyncItem> chunk) {
        queries_.transaction([&] {
            for (const auto& item : chunk)
                queries_.insert(item.uuid(), item.payload(), item.isDeleted());
        });
    });
}

void SynchedBookmarksRepository::replaceAll(const std::vector<synchronization::SyncItem>& items) const {
    replaceSnapshotRows(queries_, items);
}

void SynchedBookmarksRepository::removeAll() const {
    queries_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::bookmarks
