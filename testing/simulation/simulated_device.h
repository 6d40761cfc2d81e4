#pragma once

// One browser of the simulated profile: its own database directory that outlives the engine,
// its host held in memory (data, settings, identity, logger, the libsodium test cipher) and the
// engine the real factory builds over them, talking to the reference sync server.

#include <filesystem>
#include <memory>
#include <string>

#include "sync/platform/http_timeouts.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/store/db/database.h"
#include "sync/synchronization/sync_manager.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/local_sync_server.h"

namespace kurno::testing::simulation {

class SimulatedDevice {
public:
    SimulatedDevice(server::LocalSyncServer& server, std::string deviceId,
                    com::kurno::sync::platform::HttpTimeouts timeouts);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Opens the database in the device's directory and builds an engine over it, as a browser
    // does at start; the host's data stays as it was.
    void open();
    // Drops the engine and closes the database, as a browser does at exit.
    void close();

    const std::string& id() const { return deviceId_; }
    com::kurno::sync::synchronization::SyncManager& engine() { return *manager_; }

    std::shared_ptr<InMemoryDataProvider> data = std::make_shared<InMemoryDataProvider>();
    std::shared_ptr<ApplyingActionsPerformer> performer = std::make_shared<ApplyingActionsPerformer>(*data);
    std::shared_ptr<FakeClientSettings> settings = std::make_shared<FakeClientSettings>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();

private:
    server::LocalSyncServer& server_;
    std::string deviceId_;
    com::kurno::sync::platform::HttpTimeouts timeouts_;
    std::filesystem::path directory_;
    std::shared_ptr<FakeProfileInfoProvider> profile_;
    std::shared_ptr<cipher::TestCipherContext> cipher_ = std::make_shared<cipher::TestCipherContext>();
    std::shared_ptr<com::kurno::sync::platform::PlatformEncrypter> encrypter_;
    com::kurno::sync::data::db::Database database_;
    std::shared_ptr<com::kurno::sync::store::SyncDatabase> syncDatabase_;
    std::shared_ptr<com::kurno::sync::synchronization::SyncManager> manager_;
};

}  // namespace kurno::testing::simulation
