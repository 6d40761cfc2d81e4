#pragma once

#include "sync/data/entity/allowed_popup_website.h"
#include "sync/store/repository/settings/allowed_websites_repository.h"
#include "sync/store/settings/allowed_popup_website_queries.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local changes to the sites allowed to open pop-ups.
class AllowedPopupWebsitesRepository final
    : public AllowedWebsitesRepository<entity::AllowedPopupWebsite,
                                       store::settings::AllowedPopupWebsiteQueries,
                                       store::settings::AllowedPopupWebsite> {
public:
    using AllowedWebsitesRepository::AllowedWebsitesRepository;
};

}  // namespace com::kurno::sync::data::repository::settings
