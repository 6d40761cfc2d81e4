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

std::vector<store::tabs::LocalTab> LocalTabsRepository::getAll() const {
    return queries_.getAll().executeAsList();
}

void LocalTabsRepository::removeByUuids(const std::vector<std::string>& uuids) const {
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) { queries_.removeByUuids(chunk); });
}

void LocalTabsRepository::removeAll() const {
    queries_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::tabs
