/*
 * Declares the synchronizer of the sites allowed to open pop-ups as a final instance of
 * AllowedWebsitesSynchronizer, fixed to the pop-up site action, repository and merger types. Only
 * the offset read, the offset write and the application of pulled actions are its own. Every other
 * step of a run comes from the base. The constructor takes the base's dependencies, typed for this
 * list.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_action.h"
#include "sync/merge/allowed_websites_mergers.h"
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"
#include "sync/synchronization/site_lists/allowed_websites_synchronizer.h"

namespace com::kurno::sync::synchronization::impl {

// Syncs the sites allowed to open pop-ups.
class AllowedPopupWebsitesSynchronizer final
    : public AllowedWebsitesSynchronizer<sync::data::synchronization::AllowedPopupWebsiteSyncAction,
                                         sync::data::repository::settings::AllowedPopupWebsitesRepository,
                                         merge::AllowedPopupWebsitesMerger> {
public:
    // Gives EntitySynchronizerBase as the parent type, not the template base this class derives
    // from directly.
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.AllowedPopupWebsitesSynchronizer",
                      EntitySynchronizerBase)

    AllowedPopupWebsitesSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::settings::AllowedPopupWebsitesRepository>
            allowedPopupWebsitesRepository,
        std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
        std::shared_ptr<merge::AllowedPopupWebsitesMerger> allowedPopupWebsitesMerger,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository);

protected:
    // Reads the pop-up list's offset slot in the offset repository.
    std::optional<std::string> currentOffset() override;
    // Writes that same slot, so the next run starts from the stored offset.
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    // Applies the pulled actions through the base's applyPulledSites with the pop-up-site method
    // of the performer.
    bool performSyncActions(
        const std::vector<sync::data::synchronization::AllowedPopupWebsiteSyncAction>& actions) override;
};

}  // namespace com::kurno::sync::synchronization::impl
