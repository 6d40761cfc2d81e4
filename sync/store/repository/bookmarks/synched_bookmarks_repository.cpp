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
    queries_.forEachPlacedRow([&](int64_t /*rowid*/, std::string uuid, std::string payload, bool isDeleted) {
        visit(synchronization::SyncItem(std::move(uuid), EntityTypeName::BOOKMARK, std::move(payload),
                                        isDeleted));
    });
}

// Read in a transaction, so that no write is under way in between: the count then says what
// the rows read hold.
StoredSnapshot SynchedBookmarksRepository::readItems(
    const std::function<void(const synchronization::SyncItem&)>& visit) const {
    StoredSnapshot stored;
    queries_.transaction([&] {
        stored.writesBeforeRead = queries_.writeCount();
        queries_.forEachPlacedRow([&](int64_t rowid, std::string uuid, std::string payload, bool isDeleted) {
            stored.items.emplace_back(std::move(uuid), EntityTypeName::BOOKMARK, std::move(payload),
                                      isDeleted);
            stored.rowids.push_back(rowid);
            visit(stored.items.back());
        });
    });
    return stored;
}

bool SynchedBookmarksRepository::holdsAsRead(const StoredSnapshot& stored) const {
    return queries_.writeCount() == stored.writesBeforeRead;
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

// The check and the writes share one transaction: no other write can come between them.
void SynchedBookmarksRepository::replaceAll(const std::vector<synchronization::SyncItem>& items,
                                            const StoredSnapshot& stored) const {
    queries_.transaction([&] {
        if (holdsAsRead(stored)) {
            replaceSnapshotRows(KnownSnapshotQueries(queries_, stored), items);
        } else {
            replaceSnapshotRows(queries_, items);
        }
    });
}

void SynchedBookmarksRepository::removeAll() const {
    queries_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::bookmarks
