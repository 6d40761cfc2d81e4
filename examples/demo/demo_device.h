#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "examples/demo/demo_engine.h"
#include "examples/demo/demo_log.h"
#include "examples/demo/device_comparison.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/store/db/database.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/profile_edits.h"

namespace kurno::demo {

// Where and as whom one device of the profile runs.
struct DeviceSetup {
    std::string name;      // shown to the user, and the device's visible name on its tabs
    std::string deviceId;  // the device's id towards the server
    std::filesystem::path databaseDirectory;
    int64_t profileId = 0;
    std::string token;
    std::string serverBaseUrl;
    std::filesystem::path serverCertificate;  // the CA bundle the device trusts
};

// One browser with the sync library: in-memory host data, settings and profile, an encrypted
// sync database in its own directory, the host cipher, and the engine built over all of it.
// Its operations run on the calling thread and make its logger that thread's logger first.
class DemoDevice {
public:
    DemoDevice(DeviceSetup setup, std::shared_ptr<DemoLogFile> log,
               std::shared_ptr<testing::cipher::TestCipherContext> cipher);
    ~DemoDevice();
    DemoDevice(const DemoDevice&) = delete;
    DemoDevice& operator=(const DemoDevice&) = delete;

    const DeviceSetup& setup() const { return setup_; }
    testing::InMemoryDataProvider& data() { return *data_; }
    testing::FakeClientSettings& settings() { return *settings_; }

    // Opens the database and builds the engine, which imports the host's data the first time.
    void startEngine();

    com::kurno::sync::data::synchronization::SyncResult sync(
        const std::vector<com::kurno::sync::data::synchronization::SyncScope>& scopes);

    bool encryptionSupported();
    std::vector<std::string> generateKeyPhrase();
    // The result's constant name ("SUCCESS", ...).
    std::string enableEncryption(const std::vector<std::string>& words);
    std::string verifyKeyPhrase(const std::vector<std::string>& words);
    std::string encryptionStatus();

    void report(const testing::LocalChangeNotices& notices);
    std::vector<com::kurno::sync::data::entity::RemoteDevice> remoteDevices();

    // What the device's browser shows now, for the comparison.
    DeviceView view();

private:
    DemoEngine& engine();
    void activate();

    DeviceSetup setup_;
    std::shared_ptr<DeviceLogger> logger_;
    std::shared_ptr<testing::cipher::TestCipherContext> cipher_;
    std::shared_ptr<testing::InMemoryDataProvider> data_;
    std::shared_ptr<testing::ApplyingActionsPerformer> performer_;
    std::shared_ptr<testing::FakeClientSettings> settings_;
    std::shared_ptr<testing::FakeProfileInfoProvider> profile_;
    com::kurno::sync::data::db::Database database_;
    std::unique_ptr<DemoEngine> engine_;
};

}  // namespace kurno::demo
