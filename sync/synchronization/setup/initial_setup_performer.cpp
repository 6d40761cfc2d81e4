#include "sync/synchronization/setup/initial_setup_performer.h"

#include <cstdio>

#include "sync/client/log.h"
#include "sync/data/model/exception.h"

namespace com::kurno::sync::synchronization::setup {

bool InitialSetupPerformer::perform(const data::repository::internal::SdkSettingsRepository& sdkSettings,
                                    const DataManagers& dataManagers) const {
    if (sdkSettings.isInitialSetupCompleted()) return true;
    try {
        client::logInfo("Performing initial setup...");
        for (const auto& [scope, manager] : dataManagers)
            manager->performInitialSetup();
        sdkSettings.setIsInitialSetupCompleted(true);
        return true;
    } catch (const std::exception& failure) {
        // The host must learn that its data has not been imported: the import is tried again at
        // the next sync.
        const std::string trace = util::exceptionStackTrace(failure);
        std::fwrite(trace.data(), 1, trace.size(), stderr);
        client::logError("Initial setup failed with exception [" + util::exceptionText(failure) +
                         "], stacktrace=[" + trace + "].");
        return false;
    }
}

}  // namespace com::kurno::sync::synchronization::setup
