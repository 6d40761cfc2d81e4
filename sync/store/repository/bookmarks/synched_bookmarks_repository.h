#pragma once

#include <functional>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/bookmarks/synched_bookmark_entity_queries.h"
#include "sync/store/repository/stored_snapshot.h"

namespace com::kurno::sync::data::repository::bookmarks {

// The last synchronized bookmark snapshot.
class SynchedBookmarksRepository {
public:
    explicit SynchedBookmarksRepository(store::bookmarks::SynchedBookmarkEntityQueries queries)
        : queries_(std::move(queries)) {}

    std::vector<store::bookmarks::SynchedBookmarkEntity> getAll() const;
    // The same rows as items of "bookmark", read straight into them.
    std::vector<synchronization::SyncItem> getAllItems() const;
    // The same items handed to visit one at a time, in the same order, so that a reader that
    // keeps only what it needs of each never holds the whole snapshot.
    void forEachItem(const std::function<void(synchronization::SyncItem)>& visit) const;
    // The same items handed to visit as they are read, and kept with their places: a replacement
    // then compares the new snapshot with them instead of reading the table again.
    StoredSnapshot readItems(const std::function<void(const synchronization::SyncItem&)>& visit) const;
    // Whether nothing has been written to the table since `stored` was read.
    bool holdsAsRead(const StoredSnapshot& stored) const;
    // In chunks of 500, one transaction each; the item's entity name is not stored.
    void insert(const std::vector<synchronization::SyncItem>& items) const;
    // The snapshot becomes the items, in one transaction (joining the caller's): a crash leaves
    // the old snapshot or the new one, never a part of it. Only the rows that differ are written;
    // the table reads back as after emptying it and writing the items in order.
    void replaceAll(const std::vector<synchronization::SyncItem>& items) const;
    // As replaceAll; while the table still holds `stored` (holdsAsRead), its rows are compared
    // with `stored` instead of read again. A table written since (a reset during the run, say) is
    // read again, so that it ends holding exactly the items either way.
    void replaceAll(const std::vector<synchronization::SyncItem>& items, const StoredSnapshot& stored) const;
    void removeAll() const;

private:
    store::bookmarks::SynchedBookmarkEntityQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::bookmarks
