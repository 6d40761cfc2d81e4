#include "sync/store/repository/passwords/passwords_repository.h"

#include <functional>

#include "sync/data/entity_type_name.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/repository/snapshot_rows.h"

namespace com::kurno::sync::data::repository::passwords {
namespace {

// The snapshot's statements, its rows read from what the caller knows the table holds.
class KnownSnapshotQueries {
public:
    KnownSnapshotQueries(const store::passwords::SynchedPasswordEntityQueries& queries,
                         const PasswordsRepository::StoredSnapshot& stored)
        : queries_(queries), stored_(stored) {}

    void transaction(const std::function<void()>& body) const { queries_.transaction(body); }
    void transactionWithPageCache(int64_t kibibytes, const std::function<void()>& body) const {
        queries_.transactionWithPageCache(kibibytes, body);
    }
    void removeAll() const { queries_.removeAll(); }
    void removeByUuids(const std::vector<std::string>& uuids) const { queries_.removeByUuids(uuids); }
    void insertAt(int64_t rowid, const std::string& uuid, const std::string& payload, bool isDeleted) const {
        queries_.insertAt(rowid, uuid, payload, isDeleted);
    }

    template <class Visit>
    void forEachPlacedRow(Visit&& visit) const {
        for (size_t row = 0; row < stored_.items.size(); ++row) {
            const synchronization::SyncItem& item = stored_.items[row];
            visit(stored_.rowids[row], item.uuid(), item.payload(), item.isDeleted());
        }
    }

private:
    const store::passwords::SynchedPasswordEntityQueries& queries_;
    const PasswordsRepository::StoredSnapshot& stored_;
};

}  // namespace

// A snapshot emptied and then written chunk by chunk in transactions of their own would, after a
// crash in between, be left holding only some of its passwords: one missing there has its later
// deletion on the host never pushed.
void PasswordsRepository::saveSynchronizedState(const std::vector<synchronization::SyncItem>& items) const {
    replaceSnapshotRows(synched_, items);
}

// The check and the writes share one transaction: no other write can come between them.
void PasswordsRepository::saveSynchronizedState(const std::vector<synchronization::SyncItem>& items,
                                                const StoredSnapshot& stored) const {
    synched_.transaction([&] {
        if (holdsAsRead(stored)) {
            replaceSnapshotRows(KnownSnapshotQueries(synched_, stored), items);
        } else {
            replaceSnapshotRows(synched_, items);
        }
    });
}

// Another opening's commit of any table moves the data version: the table is then read again,
// which costs time and never a wrong row.
bool PasswordsRepository::holdsAsRead(const StoredSnapshot& stored) const {
    return synched_.writeCount() == stored.writesBeforeRead &&
           synched_.driver()->writerDataVersion() == stored.dataVersionAtRead;
}

// Read in a transaction, so that no write is under way in between: the count and the data
// version then say what the rows read hold.
PasswordsRepository::StoredSnapshot PasswordsRepository::getStoredSynchronizedState() const {
    StoredSnapshot stored;
    synched_.transaction([&] {
        stored.writesBeforeRead = synched_.writeCount();
        stored.dataVersionAtRead = synched_.driver()->writerDataVersion();
        synched_.forEachPlacedRow([&](int64_t rowid, std::string uuid, std::string payload, bool isDeleted) {
            stored.items.emplace_back(std::move(uuid), EntityTypeName::PASSWORD, std::move(payload),
                                      isDeleted);
            stored.rowids.push_back(rowid);
        });
    });
    return stored;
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

void PasswordsRepository::removeQueuedDeletions(const std::vector<store::QueuedUuid>& queued) const {
    forEachChunk(queued, [&](std::span<const store::QueuedUuid> chunk) { deleted_.removeQueued(chunk); });
}

void PasswordsRepository::removeDeleted(const std::vector<std::string>& uuids) const {
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) { deleted_.removeByUuids(chunk); });
}

void PasswordsRepository::removeAll() const {
    deleted_.removeAll();
    synched_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::passwords
