#pragma once

#include "sync/data/entity/allowed_http_website.h"
#include "sync/store/repository/settings/allowed_websites_repository.h"
#include "sync/store/settings/allowed_http_website_queries.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local changes to the sites allowed over plain HTTP.
class AllowedHttpWebsitesRepository final
    : public AllowedWebsitesRepository<entity::AllowedHttpWebsite, store::settings::AllowedHttpWebsiteQueries,
                                       store::settings::AllowedHttpWebsite> {
public:
    using AllowedWebsitesRepository::AllowedWebsitesRepository;
};

}  // namespace com::kurno::sync::data::repository::settings
