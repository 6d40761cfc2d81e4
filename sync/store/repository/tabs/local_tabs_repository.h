#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sync/data/entity/tab.h"
#include "sync/store/repository/outbox_repository.h"
#include "sync/store/tabs/local_tab_queries.h"

namespace com::kurno::sync::data::repository::tabs {

// The outbox of changes to this device's open tabs.
class LocalTabsRepository : public OutboxRepository<store::tabs::LocalTabQueries, store::tabs::LocalTab> {
public:
    explicit LocalTabsRepository(store::tabs::LocalTabQueries queries)
        : OutboxRepository(std::move(queries)) {}

    // In chunks of 500, one transaction each, insertTabIfValid per tab.
    void insert(const std::vector<entity::Tab>& tabs, bool isDeleted) const;
    // A deletion is always stored (with an empty payload); a tab only when it has a title and a url.
    void insertTabIfValid(const std::string& uuid, const std::optional<entity::Tab>& tab,
                          bool isDeleted) const;
};

}  // namespace com::kurno::sync::data::repository::tabs
