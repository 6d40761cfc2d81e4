#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/passwords/deleted_password_entity_queries.h"
#include "sync/store/passwords/synched_password_entity_queries.h"

namespace com::kurno::sync::data::repository::passwords {

// Passwords deleted locally and the last synchronized password snapshot.
class PasswordsRepository {
public:
    PasswordsRepository(store::passwords::DeletedPasswordEntityQueries deletedQueries,
                        store::passwords::SynchedPasswordEntityQueries synchedQueries)
        : deleted_(std::move(deletedQueries)), synched_(std::move(synchedQueries)) {}

    // Replaces the snapshot in one transaction (joining the caller's): the table reads back as
    // after removing every row and writing the items in order, and only the rows that differ
    // are written.
    void saveSynchronizedState(const std::vector<synchronization::SyncItem>& items) const;
    std::vector<std::string> getDeletedUuids() const;
    std::vector<store::passwords::SynchedPasswordEntity> getSynchronizedState() const;

    // The snapshot as stored: its items in table order, each with the place its row holds, how
    // many writes the table had seen through this opening of the store when it was read, and the
    // file's data version then, which moves with every commit of another opening.
    struct StoredSnapshot {
        std::vector<synchronization::SyncItem> items;
        std::vector<int64_t> rowids;
        uint64_t writesBeforeRead = 0;
        int64_t dataVersionAtRead = 0;
    };
    // The snapshot's items (of entity "password") with their places.
    StoredSnapshot getStoredSynchronizedState() const;
    // Whether nothing has been written to the table since `stored` was read: nothing through this
    // opening, and nothing at all through any other (another thread's engine holds an opening of
    // its own, and so does another process on the profile).
    bool holdsAsRead(const StoredSnapshot& stored) const;
    // As saveSynchronizedState; while the table still holds `stored` (holdsAsRead), its rows are
    // compared with `stored` instead of read again. A table written since (a reset during the
    // run, say) is read again, so that it ends holding exactly the items either way.
    void saveSynchronizedState(const std::vector<synchronization::SyncItem>& items,
                               const StoredSnapshot& stored) const;
    void insertDeleted(const std::string& uuid) const;
    // In chunks of 500, one statement each.
    void removeDeleted(const std::vector<std::string>& uuids) const;
    // The queued deletions with their places, for a run that removes exactly those it read.
    std::vector<store::QueuedUuid> getQueuedDeletions() const { return deleted_.getAllQueued(); }
    // Removes each queued deletion that no newer report of its uuid has replaced since it was read.
    // In chunks of 500, one statement each.
    void removeQueuedDeletions(const std::vector<store::QueuedUuid>& queued) const;
    void removeAll() const;

private:
    store::passwords::DeletedPasswordEntityQueries deleted_;
    store::passwords::SynchedPasswordEntityQueries synched_;
};

}  // namespace com::kurno::sync::data::repository::passwords
