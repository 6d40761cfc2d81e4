#pragma once

#include <memory>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_logger.h"
#include "sync/client/client_settings.h"
#include "sync/client/profile_info_provider.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/model/object.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/platform/platform_http_client.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/sync_manager.h"

namespace com::kurno::sync::synchronization {

// Builds a complete SyncManager over what a host interface supplies. While building it installs
// the host's logger on the calling thread and, the first time a database is used, imports the
// host's current data through every scope's data manager. It registers nothing itself:
// SyncManager::init does.
class SyncManagerFactory : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.SyncManagerFactory", util::Object)

    // httpClient is the transport of every request; without one, a client with the library's
    // built-in server address settings (CA bundle, time-outs) is made.
    SyncManagerFactory(std::shared_ptr<store::SyncDatabase> database,
                       std::shared_ptr<data::api::EndpointUrlProvider> endpoint,
                       std::shared_ptr<client::ClientDataProvider> dataProvider,
                       std::shared_ptr<client::SyncActionsPerformer> actionsPerformer,
                       std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
                       std::shared_ptr<client::ClientSettings> clientSettings,
                       std::shared_ptr<platform::PlatformEncrypter> encrypter,
                       std::shared_ptr<client::ClientLogger> logger,
                       std::shared_ptr<platform::PlatformHttpClient> httpClient = nullptr);

    // A new manager with its own repositories, receiver and data managers over the factory's
    // values, on the thread that will use it.
    std::shared_ptr<SyncManager> createSyncManager() const;

private:
    SyncManager::DataManagers createDataManagers() const;

    std::shared_ptr<store::SyncDatabase> database_;
    std::shared_ptr<data::api::EndpointUrlProvider> endpoint_;
    std::shared_ptr<client::ClientDataProvider> dataProvider_;
    std::shared_ptr<client::SyncActionsPerformer> actionsPerformer_;
    std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
    std::shared_ptr<platform::PlatformEncrypter> encrypter_;
    std::shared_ptr<client::ClientLogger> logger_;
    std::shared_ptr<platform::PlatformHttpClient> httpClient_;
};

}  // namespace com::kurno::sync::synchronization
