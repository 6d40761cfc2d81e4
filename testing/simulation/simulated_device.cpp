/*
 * Builds a simulated browser from a directory, a server address and in-memory host parts, and
 * opens or closes its sync engine over a database file in that directory. open() creates the
 * engine through the real factory. It uses whatever dataProvider, actionsPerformer, settings and
 * logger are set at that moment. close() drops the engine before the database it uses. A device
 * made with a fresh directory removes that directory when it is destroyed.
 */
#include "testing/simulation/simulated_device.h"

#include <random>
#include <system_error>

#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_http_client.h"
#include "sync/synchronization/sync_manager_factory.h"
#include "testing/server/local_sync_server.h"

namespace kurno::testing::simulation {

namespace {

constexpr const char* kDatabaseName = "profile_sync.db";

std::filesystem::path freshDirectory(const std::string& deviceId) {
    // Two random numbers in the name keep devices with the same id from sharing a directory.
    // create_directories raises no error when the path already exists.
    std::random_device entropy;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("kurno-simulation-" + deviceId + "-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

SimulatedDevice::SimulatedDevice(ServerAccess server, std::string deviceId)
    : SimulatedDevice(std::move(server), deviceId, freshDirectory(deviceId)) {
    // Set after delegating, because the delegated constructor marks every device as not owning its
    // directory.
    ownsDirectory_ = true;
}

// profile_ reads deviceId_, not the parameter, which has already been moved from. cipher_ is
// declared before encrypter_, so its initialiser has run before encrypter_ uses it.
SimulatedDevice::SimulatedDevice(ServerAccess server, std::string deviceId, std::filesystem::path directory)
    : server_(std::move(server)),
      deviceId_(std::move(deviceId)),
      directory_(std::move(directory)),
      ownsDirectory_(false),
      profile_(std::make_shared<FakeProfileInfoProvider>(server::LocalSyncServer::kProfileId,
                                                         server::LocalSyncServer::kToken, deviceId_)),
      encrypter_(std::make_shared<com::kurno::sync::platform::PlatformEncrypter>(
          &kurno_test_cipher_encrypt, cipher_.get(), &kurno_test_cipher_decrypt, cipher_.get(),
          &kurno_test_cipher_generate_public_key, cipher_.get(), &kurno_test_cipher_read_string,
          &kurno_test_cipher_free_string)) {}

SimulatedDevice::~SimulatedDevice() {
    // Closing first means the engine and database are gone before the directory holding the
    // database is removed. Errors from the removal are ignored.
    close();
    if (!ownsDirectory_) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::filesystem::path SimulatedDevice::databaseFile() const {
    return directory_ / kDatabaseName;
}

void SimulatedDevice::open() {
    syncDatabase_ = database_.open(kDatabaseName, directory_.string());
    // The observer is attached only after the database is open, so statements run while opening
    // are not seen.
    if (statementObserver) database_.driver()->setStatementObserver(statementObserver);
    com::kurno::sync::synchronization::SyncManagerFactory factory(
        syncDatabase_,
        std::make_shared<com::kurno::sync::data::api::EndpointUrlProviderImpl>(server_.baseUrl), dataProvider,
        actionsPerformer, profile_, settings, encrypter_, logger,
        std::make_shared<com::kurno::sync::platform::PlatformHttpClient>(server_.certificateFile.string(),
                                                                         server_.timeouts));
    manager_ = factory.createSyncManager();
}

void SimulatedDevice::close() {
    // The engine is dropped before the database handle it was built over, then the database itself
    // is closed.
    manager_.reset();
    syncDatabase_.reset();
    database_.close();
}

}  // namespace kurno::testing::simulation
