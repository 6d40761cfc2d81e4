#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sync/data/entity/tab.h"
#include "sync/store/tabs/local_tab_queries.h"

namespace com::kurno::sync::data::repository::tabs {

// The outbox of changes to this device's open tabs.
class LocalTabsRepository {
public:
    explicit LocalTabsRepository(store::tabs::LocalTabQueries queries) : queries_(std::move(queries)) {}

    // In chunks of 500, one transaction each, insertTabIfValid per tab.
    void insert(const std::vector<entity::Tab>& tabs, bool isDeleted) const;
    // A deletion is always stored (with an empty payload); a tab only when it has a title and a url.
    void insertTabIfValid(const std::string& uuid, const std::optional<entity::Tab>& tab,
                          bool isDeleted) const;
    std::vector<store::tabs::LocalTab> getAll() const;
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    void removeAll() const;

private:
    store::tabs::LocalTabQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::tabs
