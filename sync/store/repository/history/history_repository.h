#pragma once

#include <string>
#include <vector>

#include "sync/data/entity/history.h"
#include "sync/store/history/history_queries.h"

namespace com::kurno::sync::data::repository::history {

// The outbox of local history changes.
class HistoryRepository {
public:
    explicit HistoryRepository(store::history::HistoryQueries queries) : queries_(std::move(queries)) {}

    // In chunks of 500, one transaction each; every entry keeps its payload, deleted or not.
    void insert(const std::vector<entity::History>& histories, bool isDeleted) const;
    std::vector<store::history::PendingHistoryChangeEntity> getAll() const;
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    void removeAll() const;

private:
    store::history::HistoryQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::history
