#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sync/store/repository/chunks.h"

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
    void removeAll() const { queries_.removeAll(); }
    // Writes rows read earlier back as they were, all in one transaction.
    void putBack(const std::vector<Row>& rows) const {
        if (rows.empty()) return;
        queries_.transaction([&] {
            for (const auto& row : rows) {
                if constexpr (requires { row.createdAtMs(); })
                    queries_.insert(row.uuid(), row.payload(), row.createdAtMs(), row.isDeleted());
                else
                    queries_.insert(row.uuid(), row.payload(), row.isDeleted());
            }
        });
    }

protected:
    Queries queries_;
};

}  // namespace com::kurno::sync::data::repository
