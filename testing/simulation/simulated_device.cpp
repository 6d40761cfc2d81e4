#include "testing/simulation/simulated_device.h"

#include <random>
#include <system_error>

#include "sync/platform/endpoint_url_provider.h"
#include "sync/synchronization/sync_manager_factory.h"

namespace kurno::testing::simulation {

namespace {

constexpr const char* kDatabaseName = "profile_sync.db";

std::filesystem::path freshDirectory(const std::string& deviceId) {
    std::random_device entropy;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("kurno-simulation-" + deviceId + "-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

SimulatedDevice::SimulatedDevice(server::LocalSyncServer& server, std::string deviceId,
                                 com::kurno::sync::platform::HttpTimeouts timeouts)
    : server_(server),
      deviceId_(std::move(deviceId)),
      timeouts_(timeouts),
      directory_(freshDirectory(deviceId_)),
      profile_(std::make_shared<FakeProfileInfoProvider>(server::LocalSyncServer::kProfileId,
                                                         server::LocalSyncServer::kToken, deviceId_)),
      encrypter_(std::make_shared<com::kurno::sync::platform::PlatformEncrypter>(
          &kurno_test_cipher_encrypt, cipher_.get(), &kurno_test_cipher_decrypt, cipher_.get(),
          &kurno_test_cipher_generate_public_key, cipher_.get(), &kurno_test_cipher_read_string,
          &kurno_test_cipher_free_string)) {}

SimulatedDevice::~SimulatedDevice() {
    close();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void SimulatedDevice::open() {
    syncDatabase_ = database_.open(kDatabaseName, directory_.string());
    com::kurno::sync::synchronization::SyncManagerFactory factory(
        syncDatabase_,
        std::make_shared<com::kurno::sync::data::api::EndpointUrlProviderImpl>(server_.baseUrl()), data,
        performer, profile_, settings, encrypter_, logger, server_.client(timeouts_));
    manager_ = factory.createSyncManager();
}

void SimulatedDevice::close() {
    manager_.reset();
    syncDatabase_.reset();
    database_.close();
}

}  // namespace kurno::testing::simulation
