#pragma once

#include <string>
#include <vector>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/store/settings/allowed_http_website_queries.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local changes to the sites allowed over plain HTTP.
class AllowedHttpWebsitesRepository {
public:
    explicit AllowedHttpWebsitesRepository(store::settings::AllowedHttpWebsiteQueries queries)
        : queries_(std::move(queries)) {}

    // In chunks of 500, one transaction each: uuid = the site's host, never deleted.
    void insert(const std::vector<entity::AllowedHttpWebsite>& websites) const;
    std::vector<store::settings::AllowedHttpWebsite> getAll() const;
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    void removeAll() const;

private:
    store::settings::AllowedHttpWebsiteQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::settings
