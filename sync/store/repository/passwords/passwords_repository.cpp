#include "sync/store/repository/passwords/passwords_repository.h"

#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::passwords {

void PasswordsRepository::saveSynchronizedState(const std::vector<synchronization::SyncItem>& items) const {
    synched_.removeAll();
    forEachChunk(items, [&](std::span<const synchronization::SyncItem> chunk) {
        synched_.transaction([&] {
            for (const auto& item : chunk)
                synched_.insert(item.uuid(), item.payload(), item.isDeleted());
        });
    });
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
