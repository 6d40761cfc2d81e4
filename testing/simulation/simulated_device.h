#pragma once

// One browser of the simulated profile: its own database directory that outlives the engine,
// its host held in memory (data, settings, identity, logger, the libsodium test cipher) and the
// engine the real factory builds over them, talking to the reference sync server. The same
// device can be rebuilt in another process over the same directory (see device_process.h).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sync/client/client_data_provider.h"
#include "sync/client/sync_actions_performer.h"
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

namespace kurno::testing::simulation {

// How a device reaches the reference server: its address and the certificate to trust.
struct ServerAccess {
    std::string baseUrl;
    std::filesystem::path certificateFile;
    com::kurno::sync::platform::HttpTimeouts timeouts;
};

class SimulatedDevice {
public:
    // A device in a fresh directory of its own, removed with it.
    SimulatedDevice(ServerAccess server, std::string deviceId);
    // A device over an existing directory, which it leaves in place.
    SimulatedDevice(ServerAccess server, std::string deviceId, std::filesystem::path directory);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Opens the database in the device's directory and builds an engine over it, as a browser
    // does at start; the host's data stays as it was.
    void open();
    // Drops the engine and closes the database, as a browser does at exit.
    void close();

    const std::string& id() const { return deviceId_; }
    const ServerAccess& server() const { return server_; }
    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path databaseFile() const;
    // Where the host keeps its data and settings while another process runs the device.
    std::filesystem::path hostStateFile() const { return directory_ / "host_state.json"; }
    com::kurno::sync::synchronization::SyncManager& engine() { return *manager_; }
    // The open database; none while the device is closed.
    const std::shared_ptr<com::kurno::sync::store::SyncDatabase>& database() const { return syncDatabase_; }

    std::shared_ptr<InMemoryDataProvider> data = std::make_shared<InMemoryDataProvider>();
    std::shared_ptr<ApplyingActionsPerformer> performer = std::make_shared<ApplyingActionsPerformer>(*data);
    std::shared_ptr<FakeClientSettings> settings = std::make_shared<FakeClientSettings>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // What the engine is built over at open(): the host's data and performer above, unless a
    // caller puts its own in between.
    std::shared_ptr<com::kurno::sync::client::ClientDataProvider> dataProvider = data;
    std::shared_ptr<com::kurno::sync::client::SyncActionsPerformer> actionsPerformer = performer;
    // Sees every statement the database runs after open() (see SqlDriver::setStatementObserver).
    std::function<void(std::string_view)> statementObserver;

private:
    ServerAccess server_;
    std::string deviceId_;
    std::filesystem::path directory_;
    bool ownsDirectory_;
    std::shared_ptr<FakeProfileInfoProvider> profile_;
    std::shared_ptr<cipher::TestCipherContext> cipher_ = std::make_shared<cipher::TestCipherContext>();
    std::shared_ptr<com::kurno::sync::platform::PlatformEncrypter> encrypter_;
    com::kurno::sync::data::db::Database database_;
    std::shared_ptr<com::kurno::sync::store::SyncDatabase> syncDatabase_;
    std::shared_ptr<com::kurno::sync::synchronization::SyncManager> manager_;
};

}  // namespace kurno::testing::simulation
