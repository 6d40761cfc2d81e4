/*
 * Binds the shared allowed-sites synchronizer to the list of sites allowed to use plain HTTP. The
 * constructor tags the list with the ALLOWED_HTTP_WEBSITE entity type. The two offset hooks keep
 * the list's place in the server's log in its own offset slot. The action hook hands the pulled
 * actions on to the performer's HTTP-site method.
 */
#include "sync/synchronization/site_lists/allowed_http_websites_synchronizer.h"

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::synchronization::impl {

// Moves each dependency into the base. The only thing added here is the entity type that names
// this list.
AllowedHttpWebsitesSynchronizer::AllowedHttpWebsitesSynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::settings::AllowedHttpWebsitesRepository>
        allowedHttpWebsitesRepository,
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
    std::shared_ptr<merge::AllowedHttpWebsitesMerger> allowedHttpWebsitesMerger,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
    : AllowedWebsitesSynchronizer(std::move(profileApiClient),
                                  sync::data::EntityTypeName::ALLOWED_HTTP_WEBSITE,
                                  std::move(offsetRepository), std::move(allowedHttpWebsitesRepository),
                                  std::move(syncActionsPerformer), std::move(allowedHttpWebsitesMerger),
                                  std::move(sdkSettingsRepository)) {}

// Reads the HTTP list's own slot, which is separate from the pop-up list's, so one list's position
// never moves the other's.
std::optional<std::string> AllowedHttpWebsitesSynchronizer::currentOffset() {
    return offsetRepository()->allowedHttpWebsitesOffset();
}

// An empty optional is written through as it is, so the slot can be cleared as well as set.
void AllowedHttpWebsitesSynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository()->setAllowedHttpWebsitesOffset(offset);
}

// The answer is whatever applyPulledSites answers. This override only supplies the callback it
// uses.
bool AllowedHttpWebsitesSynchronizer::performSyncActions(
    const std::vector<sync::data::synchronization::AllowedHttpWebsiteSyncAction>& actions) {
    return applyPulledSites(
        actions, [&](std::vector<sync::data::synchronization::AllowedHttpWebsiteSyncAction> kept) {
            // Forwards the actions the callback is handed, taken by value and moved on, to the
            // performer's HTTP-site method.
            return syncActionsPerformer().applyAllowedHttpWebsitesActions(std::move(kept));
        });
}

}  // namespace com::kurno::sync::synchronization::impl
