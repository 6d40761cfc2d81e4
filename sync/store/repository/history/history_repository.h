#pragma once

#include <string>
#include <vector>

#include "sync/data/entity/history.h"
#include "sync/store/history/history_queries.h"
#include "sync/store/repository/outbox_repository.h"

namespace com::kurno::sync::data::repository::history {

// The outbox of local history changes.
class HistoryRepository
    : public OutboxRepository<store::history::HistoryQueries, store::history::PendingHistoryChangeEntity> {
public:
    explicit HistoryRepository(store::history::HistoryQueries queries)
        : OutboxRepository(std::move(queries)) {}

    // In chunks of 500, one transaction each; every entry keeps its payload, deleted or not.
    void insert(const std::vector<entity::History>& histories, bool isDeleted) const;
};

}  // namespace com::kurno::sync::data::repository::history
