/*
 * Runs one demonstration device. The constructor builds the in-memory host data, the performer
 * over it, fake settings and profile, and a logger bound to the device's name. startEngine then
 * opens the sync database in the device's own directory and builds the engine over those parts.
 * Every later operation goes through engine(), which throws until startEngine has run and installs
 * this device's logger on the calling thread before each call, so lines logged during that call
 * carry this device's name.
 */
#include "examples/demo/demo_device.h"

#include <stdexcept>

#include "sync/client/log.h"
#include "sync/data/model/enum.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/platform/platform_http_client.h"
#include "sync/platform/profile_api_client.h"

namespace kurno::demo {

namespace sync = com::kurno::sync;
using sync::data::synchronization::SyncResult;
using sync::data::synchronization::SyncScope;

namespace {

// Every device uses this same file name, so devices are kept apart only by their
// databaseDirectory.
constexpr const char* kDatabaseName = "profile_sync.db";

}  // namespace

// setup_ is declared before the other members, so it is already moved in when logger_ reads
// setup_.name and profile_ reads its ids; reading the parameter instead would see a moved-from
// value.
DemoDevice::DemoDevice(DeviceSetup setup, std::shared_ptr<DemoLogFile> log,
                       std::shared_ptr<testing::cipher::TestCipherContext> cipher)
    : setup_(std::move(setup)),
      logger_(std::make_shared<DeviceLogger>(std::move(log), setup_.name)),
      cipher_(std::move(cipher)),
      data_(std::make_shared<testing::InMemoryDataProvider>()),
      performer_(std::make_shared<testing::ApplyingActionsPerformer>(*data_)),
      settings_(std::make_shared<testing::FakeClientSettings>()),
      profile_(std::make_shared<testing::FakeProfileInfoProvider>(setup_.profileId, setup_.token,
                                                                  setup_.deviceId)) {}

// The engine is destroyed before the database it was built over is closed.
DemoDevice::~DemoDevice() {
    engine_.reset();
    database_.close();
}

void DemoDevice::activate() {
    sync::client::setLogger(logger_);
}

DemoEngine& DemoDevice::engine() {
    // Guards every operation: calling one before startEngine raises logic_error naming the device
    // instead of dereferencing a null engine.
    if (!engine_) throw std::logic_error("the engine of " + setup_.name + " is not started");
    activate();
    return *engine_;
}

void DemoDevice::startEngine() {
    activate();
    std::filesystem::create_directories(setup_.databaseDirectory);
    const auto database = database_.open(kDatabaseName, setup_.databaseDirectory.string());
    // Each cipher callback is paired with the raw pointer of the shared cipher context, which
    // cipher_ keeps alive for the device's lifetime.
    auto encrypter = std::make_shared<sync::platform::PlatformEncrypter>(
        kurno_test_cipher_encrypt, cipher_.get(), kurno_test_cipher_decrypt, cipher_.get(),
        kurno_test_cipher_generate_public_key, cipher_.get(), kurno_test_cipher_read_string,
        kurno_test_cipher_free_string);
    auto endpoint = std::make_shared<sync::data::api::EndpointUrlProviderImpl>(setup_.serverBaseUrl);
    // The device trusts the CA bundle named in its setup and uses default timeouts.
    auto httpClient = std::make_shared<sync::platform::PlatformHttpClient>(setup_.serverCertificate.string(),
                                                                           sync::platform::HttpTimeouts{});
    engine_ =
        std::make_unique<DemoEngine>(DemoEngine::Parts{database, endpoint, httpClient, data_, performer_,
                                                       profile_, settings_, std::move(encrypter), logger_});
}

SyncResult DemoDevice::sync(const std::vector<SyncScope>& scopes) {
    return engine().sync(scopes);
}

bool DemoDevice::encryptionSupported() {
    return engine().encryption().isEncryptionSupported();
}

std::vector<std::string> DemoDevice::generateKeyPhrase() {
    return engine().encryption().generateWordsForKeyPhrase();
}

// Answers the enum constant's name as text, so callers and the report compare strings such as
// "SUCCESS".
std::string DemoDevice::enableEncryption(const std::vector<std::string>& words) {
    return std::string(sync::util::enumName(engine().encryption().enableEncryption(words)));
}

std::string DemoDevice::verifyKeyPhrase(const std::vector<std::string>& words) {
    return std::string(sync::util::enumName(engine().encryption().verifyKeyPhrase(words)));
}

std::string DemoDevice::encryptionStatus() {
    return std::string(sync::util::enumName(engine().encryption().getEncryptionStatus()));
}

void DemoDevice::report(const testing::LocalChangeNotices& notices) {
    notices.reportTo(engine().receiver());
}

std::vector<sync::data::entity::RemoteDevice> DemoDevice::remoteDevices() {
    return engine().getRemoteDevices();
}

// The data and settings pointers refer to this device's own objects, so the view is valid only
// while the device lives; remoteDevices() goes through engine() and so needs a started engine.
DeviceView DemoDevice::view() {
    return DeviceView{setup_.name, setup_.deviceId, data_.get(), &settings_->values, remoteDevices()};
}

}  // namespace kurno::demo
