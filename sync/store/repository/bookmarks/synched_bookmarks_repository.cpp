#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"

#include "sync/store/repository/chunks.h"
#include "sync/store/repository/snapshot_rows.h"

namespace com::kurno::sync::data::repository::bookmarks {

std::vector<store::bookmarks::SynchedBookmarkEntity> SynchedBookmarksRepository::getAll() const {
    return queries_.getAll().executeAsList();
}

void SynchedBookmarksRepository::insert(const std::vector<synchronization::SyncItem>& items) const {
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
