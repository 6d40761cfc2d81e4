#pragma once

#include <memory>

#include "sync/data/model/ordered_map.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/synchronization/setup/entity_data_manager.h"

namespace com::kurno::sync::synchronization::setup {

// The one-time import of the host's current data into the outboxes, so that the first sync
// uploads what the host already has. Done once per database: the flag "isInitialSetupCompleted"
// records it.
class InitialSetupPerformer {
public:
    using DataManagers =
        util::OrderedMap<data::synchronization::SyncScope, std::shared_ptr<EntityDataManager>>;

    // Imports through every data manager in map order unless the flag says it is done, then sets
    // the flag. A failed import is logged and leaves the flag unset (what was imported stays);
    // answers whether the setup is complete. A failure to read the flag propagates.
    bool perform(const data::repository::internal::SdkSettingsRepository& sdkSettings,
                 const DataManagers& dataManagers) const;
};

}  // namespace com::kurno::sync::synchronization::setup
