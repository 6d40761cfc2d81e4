#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository {

// What every outbox of local changes does besides taking changes in: hand its rows over for a
// push, and drop them afterwards (those pushed, or all). Queries is the table's statements,
// Row its row type.
template <class Queries, class Row>
class OutboxRepository {
public:
    explicit OutboxRepository(Queries queries) : queries_(std::move(queries)) {}

    std::vector<Row> getAll() const { return queries_.getAll().executeAsList(); }
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const {
        forEachChunkAsList(uuids,
                           [&](const std::vector<std::string>& chunk) { queries_.removeByUuids(chunk); });
    }
    void removeAll() const { queries_.removeAll(); }

protected:
    Queries queries_;
};

}  // namespace com::kurno::sync::data::repository
