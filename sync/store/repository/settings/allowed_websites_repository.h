#pragma once

#include <span>
#include <vector>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/outbox_repository.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local changes to one per-site permission list: a site's row is keyed by its host.
template <class Website, class Queries, class Row>
class AllowedWebsitesRepository : public OutboxRepository<Queries, Row> {
public:
    using OutboxRepository<Queries, Row>::OutboxRepository;

    // In chunks of 500, one transaction each: uuid = the site's host, never deleted.
    void insert(const std::vector<Website>& websites) const {
        forEachChunk(websites, [&](std::span<const Website> chunk) {
            this->queries_.transaction([&] {
                for (const auto& website : chunk)
                    this->queries_.insert(website.host(), adapter::toJsonString(website), false);
            });
        });
    }
};

}  // namespace com::kurno::sync::data::repository::settings
