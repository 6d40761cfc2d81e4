#pragma once

#include <string>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/store/bookmarks/deleted_bookmark_entity_queries.h"

namespace com::kurno::sync::data::repository::bookmarks {

// The uuids of bookmarks deleted locally whose deletion has not reached the server yet.
class DeletedBookmarksRepository : public util::Object {
public:
    explicit DeletedBookmarksRepository(store::bookmarks::DeletedBookmarkEntityQueries queries)
        : queries_(std::move(queries)) {}

    KURNO_OBJECT_TYPE("com.kurno.sync.data.repository.bookmarks.DeletedBookmarksRepository", util::Object)

    std::vector<std::string> getAll() const;
    // In chunks of 500, one transaction each.
    void insert(const std::vector<std::string>& uuids) const;
    // In chunks of 500, one statement each.
    void remove(const std::vector<std::string>& uuids) const;
    void removeAll() const;

    // The reports with their places, for a run that removes exactly the reports it read.
    std::vector<store::QueuedUuid> getAllQueued() const { return queries_.getAllQueued(); }
    // Removes each report that no newer report of its uuid has replaced since it was read.
    // In chunks of 500, one statement each.
    void removeQueued(const std::vector<store::QueuedUuid>& queued) const;

private:
    store::bookmarks::DeletedBookmarkEntityQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::bookmarks
