/*
 * Declares the synchronizer of the sites allowed over plain HTTP as a final instance of
 * AllowedWebsitesSynchronizer, fixed to the HTTP site action, repository and merger types. It
 * overrides only the offset read, the offset write and the application of pulled actions, so every
 * other step of a run comes from the base. The constructor takes the base's dependencies, typed
 * for this list.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_action.h"
#include "sync/merge/allowed_websites_mergers.h"
#include "sync/store/repository/settings/allowed_http_websites_repository.h"
#include "sync/synchronization/site_lists/allowed_websites_synchronizer.h"

namespace com::kurno::sync::synchronization::impl {

// Syncs the sites allowed over plain HTTP.
class AllowedHttpWebsitesSynchronizer final
    : public AllowedWebsitesSynchronizer<sync::data::synchronization::AllowedHttpWebsiteSyncAction,
                                         sync::data::repository::settings::AllowedHttpWebsitesRepository,
                                         merge::AllowedHttpWebsitesMerger> {
public:
    // Gives EntitySynchronizerBase as the parent type, not the template base this class derives
    // from directly.
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.AllowedHttpWebsitesSynchronizer",
                      EntitySynchronizerBase)

    AllowedHttpWebsitesSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::settings::AllowedHttpWebsitesRepository>
            allowedHttpWebsitesRepository,
        std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
        std::shared_ptr<merge::AllowedHttpWebsitesMerger> allowedHttpWebsitesMerger,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository);

protected:
    // Reads the HTTP list's offset slot in the offset repository.
    std::optional<std::string> currentOffset() override;
    // Writes that same slot, so the next run resumes from the stored offset.
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    // Applies the pulled actions through the base's applyPulledSites with the HTTP-site method of
    // the performer.
    bool performSyncActions(
        const std::vector<sync::data::synchronization::AllowedHttpWebsiteSyncAction>& actions) override;
};

}  // namespace com::kurno::sync::synchronization::impl
