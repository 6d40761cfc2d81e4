#pragma once

#include <functional>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/bookmarks/synched_bookmark_entity_queries.h"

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
    // In chunks of 500, one transaction each; the item's entity name is not stored.
    void insert(const std::vector<synchronization::SyncItem>& items) const;
    // The snapshot becomes the items, in one transaction (joining the caller's): a crash leaves
    // the old snapshot or the new one, never a part of it. Only the rows that differ are written;
    // the table reads back as after emptying it and writing the items in order.
    void replaceAll(const std::vector<synchronization::SyncItem>& items) const;
    void removeAll() const;

private:
    store::bookmarks::SynchedBookmarkEntityQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::bookmarks
