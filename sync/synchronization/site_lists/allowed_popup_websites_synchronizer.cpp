/*
 * Binds the shared allowed-sites synchronizer to the list of sites allowed to open pop-ups. The
 * constructor tags the list with the ALLOWED_POPUP_WEBSITE entity type. The offset hooks keep its
 * place in the server's log in a slot of the offset repository separate from the HTTP list's. The
 * action hook routes pulled actions to the performer's pop-up-site method, so the two lists share
 * all logic except these bindings.
 */
#include "sync/synchronization/site_lists/allowed_popup_websites_synchronizer.h"

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::synchronization::impl {

// Moves every dependency into the base. The only thing added here is the entity type that names
// this list.
AllowedPopupWebsitesSynchronizer::AllowedPopupWebsitesSynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::settings::AllowedPopupWebsitesRepository>
        allowedPopupWebsitesRepository,
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
    std::shared_ptr<merge::AllowedPopupWebsitesMerger> allowedPopupWebsitesMerger,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
    : AllowedWebsitesSynchronizer(std::move(profileApiClient),
                                  sync::data::EntityTypeName::ALLOWED_POPUP_WEBSITE,
                                  std::move(offsetRepository), std::move(allowedPopupWebsitesRepository),
                                  std::move(syncActionsPerformer), std::move(allowedPopupWebsitesMerger),
                                  std::move(sdkSettingsRepository)) {}

// Reads the pop-up list's own slot, which is never the HTTP list's.
std::optional<std::string> AllowedPopupWebsitesSynchronizer::currentOffset() {
    return offsetRepository()->allowedPopupWebsitesOffset();
}

// Stores the given offset, empty or not, in the pop-up list's slot.
void AllowedPopupWebsitesSynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository()->setAllowedPopupWebsitesOffset(offset);
}

// Answers what applyPulledSites answers. This override only chooses where the actions go.
bool AllowedPopupWebsitesSynchronizer::performSyncActions(
    const std::vector<sync::data::synchronization::AllowedPopupWebsiteSyncAction>& actions) {
    return applyPulledSites(
        actions, [&](std::vector<sync::data::synchronization::AllowedPopupWebsiteSyncAction> kept) {
            // Hands the actions the callback receives, by value and moved on, to the performer's
            // pop-up-site method.
            return syncActionsPerformer().applyAllowedPopupWebsitesActions(std::move(kept));
        });
}

}  // namespace com::kurno::sync::synchronization::impl
