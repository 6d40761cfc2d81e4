#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sync/store/repository/chunks.h"
#include "sync/store/table_writes.h"

namespace com::kurno::sync::data::repository {

// What every outbox of local changes does besides taking changes in: hand its rows over for a
// push, and drop them afterwards (those pushed, or all). Queries is the table's statements,
// Row its row type.
//
// The host reports changes from any thread, also while a run is pushing what it read, so a
// pushed row is dropped only while it still holds what was pushed: a newer change to the same
// item has rewritten it and waits for the next push.
template <class Queries, class Row>
class OutboxRepository {
public:
    using RowType = Row;

    explicit OutboxRepository(Queries queries) : queries_(std::move(queries)) {}

    std::vector<Row> getAll() const { return queries_.getAll().executeAsList(); }
    // How many writes the outbox has seen, through this opening of the store and through any: a
    // change the host reports through any opening moves the count.
    store::TableWrites writesSoFar() const { return queries_.writesSoFar(); }
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const {
        forEachChunkAsList(uuids,
                           [&](const std::vector<std::string>& chunk) { queries_.removeByUuids(chunk); });
    }
    // Each row that still holds what it held when read (removeIfUnchanged), all in one
    // transaction: a clean-up lands whole or not at all. One prepared statement serves every row.
    void removeUnchanged(const std::vector<Row>& rows) const {
        if (rows.empty()) return;
        queries_.transaction([&] {
            for (const auto& row : rows)
                queries_.removeIfUnchanged(row);
        });
    }
    // The same for rows held elsewhere (the rows a run read), so that a large clean-up does not
    // copy them.
    void removeUnchangedOf(const std::vector<const Row*>& rows) const {
        if (rows.empty()) return;
        queries_.transaction([&] {
            for (const Row* row : rows)
                queries_.removeIfUnchanged(*row);
        });
    }
    void removeAll() const { queries_.removeAll(); }
    // Writes rows read earlier back as they were, all in one transaction.
    void putBack(const std::vector<Row>& rows) const {
        if (rows.empty()) return;
        queries_.transaction([&] {
            for (const auto& row : rows)
                reinsert(row);
        });
    }

    // Makes way for versions from elsewhere (the server's) of the items under `uuids`, before they
    // are applied to the host: each item's row goes while it is still the one a run read, as
    // `rowsRead` holds it by uuid (no row when the run read none), and the item is answered. An
    // item whose row the host has written since keeps it and is not answered: that newer change
    // is not to be overwritten. The look and the removals are one transaction, so no report slips
    // in between; from then on any row of an answered item is a change reported after the way
    // was made, even one that equals the row read.
    std::unordered_set<std::string> makeWayFor(const std::vector<std::string>& uuids,
                                               const std::unordered_map<std::string, Row>& rowsRead) const {
        if (uuids.empty()) return {};
        return queries_.transactionWithResult([&] {
            std::unordered_map<std::string, Row> current;
            for (auto& row : getAll()) {
                std::string uuid = row.uuid();
                current.insert_or_assign(std::move(uuid), std::move(row));
            }
            std::unordered_set<std::string> madeWayFor;
            for (const auto& uuid : uuids) {
                if (madeWayFor.contains(uuid)) continue;
                const auto now = current.find(uuid);
                const auto read = rowsRead.find(uuid);
                if ((now == current.end()) != (read == rowsRead.end())) continue;
                if (now != current.end()) {
                    if (!(now->second == read->second)) continue;
                    queries_.removeIfUnchanged(now->second);
                }
                madeWayFor.insert(uuid);
            }
            return madeWayFor;
        });
    }

    // Puts back rows that makeWayFor removed, each unless the host has reported a change of its
    // item since; in one transaction.
    void restoreUnlessRewritten(const std::vector<Row>& rows) const {
        if (rows.empty()) return;
        queries_.transaction([&] {
            std::unordered_set<std::string> rewritten;
            for (const auto& row : getAll())
                rewritten.insert(row.uuid());
            for (const auto& row : rows) {
                if (!rewritten.contains(row.uuid())) reinsert(row);
            }
        });
    }

protected:
    Queries queries_;

private:
    void reinsert(const Row& row) const {
        if constexpr (requires { row.createdAtMs(); }) {
            queries_.insert(row.uuid(), row.payload(), row.createdAtMs(), row.isDeleted());
        } else if constexpr (requires { row.isDeleted(); }) {
            queries_.insert(row.uuid(), row.payload(), row.isDeleted());
        } else {
            queries_.insert(row.uuid(), row.payload());
        }
    }
};

}  // namespace com::kurno::sync::data::repository
