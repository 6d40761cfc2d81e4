/*
 * Writes allowed pop-up sites into the outbox as rows keyed by host with a JSON payload, reads all
 * rows back, and removes rows either by uuid or all at once; inserts and uuid removals are split
 * into chunks.
 */
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::settings {

void AllowedPopupWebsitesRepository::insert(const std::vector<entity::AllowedPopupWebsite>& websites) const {
    forEachChunk(websites, [&](std::span<const entity::AllowedPopupWebsite> chunk) {
        // Each chunk commits in its own transaction, not the whole list in one.
        queries_.transaction([&] {
            // The host is stored as the uuid, so removeByUuids takes hosts.
            for (const auto& website : chunk)
                queries_.insert(website.host(), adapter::toJsonString(website), false);
        });
    });
}

std::vector<store::settings::AllowedPopupWebsite> AllowedPopupWebsitesRepository::getAll() const {
    return queries_.getAll().executeAsList();
}

void AllowedPopupWebsitesRepository::removeByUuids(const std::vector<std::string>& uuids) const {
    // Each chunk is passed to the query as a separate list.
    forEachChunkAsList(uuids, [&](const std::vector<std::string>& chunk) { queries_.removeByUuids(chunk); });
}

void AllowedPopupWebsitesRepository::removeAll() const {
    queries_.removeAll();
}

}  // namespace com::kurno::sync::data::repository::settings
