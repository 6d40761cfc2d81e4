#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_logger.h"
#include "sync/client/client_settings.h"
#include "sync/client/profile_info_provider.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/platform/platform_http_client.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/sync_manager.h"

namespace kurno::demo {

// The engine of one device, built by the engine's factory over one open database: a sync of
// scopes with one result per synchronizer run, the encryption operations, the local-change
// receiver and the other devices' tabs. The first build over a database imports the host's data
// and installs the logger on the calling thread.
class DemoEngine {
public:
    struct Parts {
        std::shared_ptr<com::kurno::sync::store::SyncDatabase> database;
        std::shared_ptr<com::kurno::sync::data::api::EndpointUrlProvider> endpoint;
        std::shared_ptr<com::kurno::sync::platform::PlatformHttpClient> http;
        std::shared_ptr<com::kurno::sync::client::ClientDataProvider> data;
        std::shared_ptr<com::kurno::sync::client::SyncActionsPerformer> performer;
        std::shared_ptr<com::kurno::sync::client::ProfileInfoProvider> profile;
        std::shared_ptr<com::kurno::sync::client::ClientSettings> settings;
        std::shared_ptr<com::kurno::sync::platform::PlatformEncrypter> encrypter;
        std::shared_ptr<com::kurno::sync::client::ClientLogger> logger;
    };

    explicit DemoEngine(const Parts& parts);

    com::kurno::sync::data::synchronization::SyncResult sync(
        const std::vector<com::kurno::sync::data::synchronization::SyncScope>& scopes) {
        return manager_->sync(scopes);
    }
    com::kurno::sync::encryption::EncryptionManager& encryption() { return *manager_; }
    com::kurno::sync::synchronization::SyncActionsReceiver& receiver() { return *manager_; }
    std::vector<com::kurno::sync::data::entity::RemoteDevice> getRemoteDevices() {
        return manager_->getRemoteDevices();
    }

private:
    std::shared_ptr<com::kurno::sync::synchronization::SyncManager> manager_;
};

}  // namespace kurno::demo
