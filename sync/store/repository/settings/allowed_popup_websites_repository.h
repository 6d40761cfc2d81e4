#pragma once

#include <string>
#include <vector>

#include "sync/data/entity/allowed_popup_website.h"
#include "sync/store/settings/allowed_popup_website_queries.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local changes to the sites allowed to open pop-ups.
class AllowedPopupWebsitesRepository {
public:
    explicit AllowedPopupWebsitesRepository(store::settings::AllowedPopupWebsiteQueries queries)
        : queries_(std::move(queries)) {}

    // In chunks of 500, one transaction each: uuid = the site's host, never deleted.
    void insert(const std::vector<entity::AllowedPopupWebsite>& websites) const;
    std::vector<store::settings::AllowedPopupWebsite> getAll() const;
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    void removeAll() const;

private:
    store::settings::AllowedPopupWebsiteQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::settings
