#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::data::repository {

// A snapshot table as a run read it: its items in table order, each with the place its row
// holds, and how many writes the table had seen when it was read.
struct StoredSnapshot {
    std::vector<synchronization::SyncItem> items;
    std::vector<int64_t> rowids;
    uint64_t writesBeforeRead = 0;
};

// A snapshot table's statements whose rows are read from what the caller knows the table holds,
// so that a replacement compares the new snapshot with them instead of reading the table again.
template <class Queries>
class KnownSnapshotQueries {
public:
    KnownSnapshotQueries(const Queries& queries, const StoredSnapshot& stored)
        : queries_(queries), stored_(stored) {}

    void transaction(const std::function<void()>& body) const { queries_.transaction(body); }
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
    const Queries& queries_;
    const StoredSnapshot& stored_;
};

}  // namespace com::kurno::sync::data::repository
