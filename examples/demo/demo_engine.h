#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_settings.h"
#include "sync/client/profile_info_provider.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/encryption/internal_encryption_manager_impl.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/platform/profile_api_client.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/setup/entity_data_manager.h"
#include "sync/synchronization/sync_actions_receiver_impl.h"

namespace kurno::demo {

// What the demonstration's devices need from the engine, wired from the engine's parts over one
// open database: a sync of scopes with one result per synchronizer run, the encryption
// operations, the local-change receiver and the other devices' tabs. The first build over a
// database imports the host's data.
class DemoEngine {
public:
    struct Parts {
        std::shared_ptr<com::kurno::sync::store::SyncDatabase> database;
        std::shared_ptr<com::kurno::sync::data::api::ProfileApiClient> api;
        std::shared_ptr<com::kurno::sync::client::ClientDataProvider> data;
        std::shared_ptr<com::kurno::sync::client::SyncActionsPerformer> performer;
        std::shared_ptr<com::kurno::sync::client::ProfileInfoProvider> profile;
        std::shared_ptr<com::kurno::sync::client::ClientSettings> settings;
        std::shared_ptr<com::kurno::sync::platform::PlatformEncrypter> encrypter;
    };

    explicit DemoEngine(Parts parts);

    com::kurno::sync::data::synchronization::SyncResult sync(
        const std::vector<com::kurno::sync::data::synchronization::SyncScope>& scopes);

    com::kurno::sync::encryption::EncryptionManager& encryption() { return *encryption_; }
    com::kurno::sync::synchronization::SyncActionsReceiver& receiver() { return *receiver_; }
    std::vector<com::kurno::sync::data::entity::RemoteDevice> getRemoteDevices();

private:
    void importOnce();

    Parts parts_;
    std::shared_ptr<com::kurno::sync::encryption::SyncItemEncrypter> itemEncrypter_;
    std::shared_ptr<com::kurno::sync::encryption::EncryptionManager> encryption_;
    std::shared_ptr<com::kurno::sync::synchronization::SyncActionsReceiverImpl> receiver_;
    std::vector<std::shared_ptr<com::kurno::sync::synchronization::setup::EntityDataManager>> dataManagers_;
};

}  // namespace kurno::demo
