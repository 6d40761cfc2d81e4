/*
 * Stores batches of this device's tab changes in the outbox, one transaction per chunk, and drops
 * tabs without a title or url unless the change is a deletion.
 */
#include "sync/store/repository/tabs/local_tabs_repository.h"

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::tabs {

void LocalTabsRepository::insert(const std::vector<entity::Tab>& tabs, bool isDeleted) const {
    forEachChunk(tabs, [&](std::span<const entity::Tab> chunk) {
        queries_.transaction([&] {
            for (const auto& tab : chunk)
                insertTabIfValid(tab.uuid(), tab, isDeleted);
        });
    });
}

void LocalTabsRepository::insertTabIfValid(const std::string& uuid, const std::optional<entity::Tab>& tab,
                                           bool isDeleted) const {
    if (isDeleted) {
        queries_.insert(uuid, "", true);
    } else if (tab && !tab->title().empty() && !tab->url().empty()) {
        queries_.insert(uuid, adapter::toJsonString(*tab), false);
    }
}

}  // namespace com::kurno::sync::data::repository::tabs
