#pragma once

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
    void insertDeleted(const std::string& uuid) const;
    // In chunks of 500, one statement each.
    void removeDeleted(const std::vector<std::string>& uuids) const;
    void removeAll() const;

private:
    store::passwords::DeletedPasswordEntityQueries deleted_;
    store::passwords::SynchedPasswordEntityQueries synched_;
};

}  // namespace com::kurno::sync::data::repository::passwords
