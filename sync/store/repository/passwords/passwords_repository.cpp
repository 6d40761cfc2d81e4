#include "sync/store/repository/passwords/passwords_repository.h"

#include "sync/store/repository/chunks.h"
#include "sync/store/repository/snapshot_rows.h"

namespace com::kurno::sync::data::repository::passwords {

// A snapshot emptied and then written chunk by chunk in transactions of their own would, after a
// crash in between, be left holding only some of its passwords: one missing there has its later
// deletion on the host never pushed.
void PasswordsRepository::saveSynchronizedState(const std::vector<synchronization::SyncItem>& items) const {
    replaceSnapshotRows(synched_, items);
}

std::vector<std::string> PasswordsRepository::getDeletedUuids() const {
    return deleted_.getAll().executeAsList();
}

std::vector<store::passwords::SynchedPasswordEntity> PasswordsRepository::getSynchronizedState() const {
    return synched_.getAll().executeAsList();
}

void PasswordsRepository::insertDeleted(const std::string& uuid) const {
    deleted_.insert(uuid);
}

void PasswordsRepository::removeDeleted(const std::vector<std::string>& uuids) const {
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) { deleted_.removeByUuids(chunk); });
}

void PasswordsRepository::removeAll() const {
    deleted_.removeAll();
    synched_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::passwords
