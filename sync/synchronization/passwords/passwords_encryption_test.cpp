// Two devices of one profile through the reference server, with the real test cipher: end-to-end
// encryption of passwords switched on, verified, off and reset, and no secret anywhere it must
// not be.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "sync/encryption/internal_encryption_manager_impl.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/passwords/passwords_synchronizer.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/scoped_logger.h"
#include "testing/server/local_sync_server.h"
#include "testing/stderr_capture.h"
#include "testing/stdout_capture.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Password;
using data::repository::internal::OffsetRepository;
using data::repository::internal::SdkSettingsRepository;
using data::repository::passwords::PasswordsRepository;
using encryption::DisableEncryptionResult;
using encryption::EnableEncryptionResult;
using encryption::EncryptionStatusResult;
using encryption::InternalEncryptionManagerImpl;
using encryption::KeyPhraseVerificationResult;
using encryption::ResetEncryptionResult;
using ::kurno::testing::server::LocalSyncServer;
using ::kurno::testing::server::WireItem;
using ::testing::UnorderedElementsAreArray;

using KeyPair = std::pair<std::optional<std::string>, std::optional<std::string>>;  // public, private

// Words that no log line, failure text or stack trace of the library can contain by chance.
const std::vector<std::string> kPhrase{"giraffe", "lobster", "walnut", "oyster", "yacht", "kiwi", "zebra"};
const std::vector<std::string> kWrongPhrase{"giraffe", "lobster", "walnut", "oyster", "yacht", "kiwi", "zoo"};
const std::string kPrivateKey = "4242giraffelobsterwalnutoysteryachtkiwizebra";
const std::string kPushPath = "/profile_sync_post";

// The host's appliers, through which a test lets the world move on while a run sits between its
// pull and its push: the run hands the host its password changes just then.
class HostBetweenPullAndPush final : public client::SyncActionsPerformer {
public:
    explicit HostBetweenPullAndPush(std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> host)
        : host_(std::move(host)) {}

    // Runs once, at the next apply of password changes.
    std::function<void()> meanwhile;

    bool applyAllowedHttpWebsitesActions(
        std::vector<data::synchronization::AllowedHttpWebsiteSyncAction> actions) override {
        return host_->applyAllowedHttpWebsitesActions(std::move(actions));
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<data::synchronization::AllowedPopupWebsiteSyncAction> actions) override {
        return host_->applyAllowedPopupWebsitesActions(std::move(actions));
    }
    bool applyBookmarkActions(std::vector<data::synchronization::BookmarkSyncAction> actions) override {
        return host_->applyBookmarkActions(std::move(actions));
    }
    bool applyHistoryActions(std::vector<data::synchronization::HistorySyncAction> actions) override {
        return host_->applyHistoryActions(std::move(actions));
    }
    bool applyPasswordActions(std::vector<data::synchronization::PasswordSyncAction> actions) override {
        if (meanwhile) std::exchange(meanwhile, nullptr)();
        return host_->applyPasswordActions(std::move(actions));
    }

private:
    std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> host_;
};

// One browser profile on one device: its encrypted store, its host's passwords and cipher, and
// the engine's passwords synchronizer and encryption manager over them.
struct Device {
    Device(LocalSyncServer& server, const std::string& deviceId)
        : profile(std::make_shared<::kurno::testing::FakeProfileInfoProvider>(
              LocalSyncServer::kProfileId, LocalSyncServer::kToken, deviceId)),
          api(std::make_shared<data::api::ProfileApiClient>(
              server.client(), profile,
              std::make_shared<data::api::EndpointUrlProviderImpl>(server.baseUrl()))) {
        time->setTimeSource([this] { return now; });
    }

    // The engine's run of the PASSWORDS scope: a run refused for its stale offset forgets the
    // scope's sync state and runs once more, as SyncManager does.
    bool sync() {
        try {
            return synchronizer()->performSync();
        } catch (const EntitySynchronizerBase::InvalidOffsetException&) {
            passwords->removeAll();
            offsets->setPasswordsOffset(std::nullopt);
            settings->setLatestPasswordsSyncTimeMs(0);
            return synchronizer()->performSync();
        }
    }

    std::shared_ptr<PasswordsSynchronizer> synchronizer() {
        now += 1000;
        return std::make_shared<PasswordsSynchronizer>(
            api, std::make_shared<encryption::SyncItemEncrypterImpl>(cipher), offsets, passwords, hostData,
            host, settings, std::make_shared<merge::passwords::PasswordsServerStateCalculator>(),
            std::make_shared<merge::passwords::PasswordsMerger>(), time);
    }

    KeyPair keys() const { return {settings->publicKey(), settings->privateKey()}; }

    store::testing::TemporaryDirectory directory;
    data::db::Database database;
    std::shared_ptr<store::SyncDatabase> db = database.open(store::testing::kDatabaseName, directory.path());
    std::shared_ptr<::kurno::testing::FakeProfileInfoProvider> profile;
    std::shared_ptr<data::api::ProfileApiClient> api;
    ::kurno::testing::cipher::TestCipherContext cipherContext;
    std::shared_ptr<platform::PlatformEncrypter> cipher = std::make_shared<platform::PlatformEncrypter>(
        kurno_test_cipher_encrypt, &cipherContext, kurno_test_cipher_decrypt, &cipherContext,
        kurno_test_cipher_generate_public_key, &cipherContext, kurno_test_cipher_read_string,
        kurno_test_cipher_free_string);
    int64_t now = 1'700'000'000'000;
    std::shared_ptr<platform::Time> time = std::make_shared<platform::Time>();
    std::shared_ptr<OffsetRepository> offsets = std::make_shared<OffsetRepository>(db->offsetQueries());
    std::shared_ptr<PasswordsRepository> passwords = std::make_shared<PasswordsRepository>(
        db->deletedPasswordEntityQueries(), db->synchedPasswordEntityQueries());
    std::shared_ptr<SdkSettingsRepository> settings =
        std::make_shared<SdkSettingsRepository>(db->syncManagerSettingsQueries());
    std::shared_ptr<::kurno::testing::InMemoryDataProvider> hostData =
        std::make_shared<::kurno::testing::InMemoryDataProvider>();
    std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> performer =
        std::make_shared<::kurno::testing::ApplyingActionsPerformer>(*hostData);
    std::shared_ptr<HostBetweenPullAndPush> host = std::make_shared<HostBetweenPullAndPush>(performer);
    // The encryption manager as the engine's factory builds it.
    std::shared_ptr<InternalEncryptionManagerImpl> manager = std::make_shared<InternalEncryptionManagerImpl>(
        profile, api, OffsetRepository(db->offsetQueries()),
        SdkSettingsRepository(db->syncManagerSettingsQueries()),
        std::make_shared<encryption::EncrypterImpl>(cipher));
};

class PasswordsEncryptionTest : public ::testing::Test {
protected:
    // What the server received after the given number of requests, every body concatenated.
    std::string journalSince(size_t requests) {
        std::string text;
        const auto entries = server.journal().entries();
        for (size_t i = requests; i < entries.size(); ++i)
            text += entries[i].body;
        return text;
    }

    std::string storedPayloads() {
        std::string text;
        for (const WireItem& item : server.state().items(LocalSyncServer::kProfileId, "password"))
            text += item.payload;
        return text;
    }

    // Every field a password's owner would not want the server to read.
    static std::vector<std::string> passwordSecrets(const std::vector<Password>& passwords) {
        std::vector<std::string> secrets;
        for (const Password& password : passwords) {
            secrets.push_back(password.host());
            secrets.push_back(password.login());
            secrets.push_back(password.password());
        }
        return secrets;
    }

    // Device A's run, during which device B (once `meanwhileOnB` has run) switches encryption on
    // between A's pull and its push: the run meets the refusal of a key it does not have.
    static void syncWhileTheOtherSwitchesEncryptionOn(Device& a, Device& b,
                                                      const std::function<void()>& meanwhileOnB) {
        a.host->meanwhile = [&] {
            meanwhileOnB();
            ASSERT_EQ(b.manager->enableEncryption(kPhrase), EnableEncryptionResult::SUCCESS);
        };
        EXPECT_THROW(a.sync(), EntitySynchronizerBase::InvalidEncryptionKeyException);
    }

    // Logs printed too, so that standard output carries every line the host's logger gets.
    ::kurno::testing::ScopedLogger logger{true};
    ::kurno::testing::StdoutCapture printed;
    ::kurno::testing::StderrCapture errors;
    LocalSyncServer server;
};

TEST_F(PasswordsEncryptionTest, TwoDevicesShareEncryptedPasswordsThroughAServerThatNeverReadsThem) {
    const std::vector<Password> first{
        Password("p1", "bank-Secret.example", "login-Secret-a1", "password-Secret-b2", 10),
        Password("p2", "mail-Secret.example", "login-Secret-c3", "password-Secret-d4", 11)};
    const Password fromB("p3", "shop-Secret.example", "login-Secret-e5", "password-Secret-f6", 12);
    const Password afterEnabling("p4", "forum-Secret.example", "login-Secret-g7", "password-Secret-h8", 13);
    Device a(server, "device-A");
    Device b(server, "device-B");

    // In clear, before anyone enables encryption.
    a.hostData->passwords = first;
    b.hostData->passwords = {fromB};
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_TRUE(a.sync());
    ASSERT_THAT(a.hostData->passwords, UnorderedElementsAreArray(b.hostData->passwords));

    // A switches encryption on. The server forgets its clear-text passwords, so A's next run
    // starts over and uploads every password enciphered.
    ASSERT_TRUE(a.manager->isEncryptionSupported());
    const size_t requestsBeforeEnabling = server.journal().entries().size();
    ASSERT_EQ(a.manager->enableEncryption(kPhrase), EnableEncryptionResult::SUCCESS);
    EXPECT_EQ(a.keys().second, kPrivateKey);
    a.hostData->passwords.push_back(afterEnabling);
    ASSERT_TRUE(a.sync());
    EXPECT_EQ(server.state().items(LocalSyncServer::kProfileId, "password").size(), 4u);
    EXPECT_EQ(a.manager->getEncryptionStatus(), EncryptionStatusResult::ENABLED);

    // B has no key yet: its status says so, the server refuses its runs and a wrong phrase.
    EXPECT_EQ(b.manager->getEncryptionStatus(), EncryptionStatusResult::INVALID);
    EXPECT_THROW(b.sync(), EntitySynchronizerBase::InvalidEncryptionKeyException);
    EXPECT_THROW(b.manager->verifyKeyPhrase(kWrongPhrase),
                 InternalEncryptionManagerImpl::InvalidPublicKeyException);
    EXPECT_EQ(b.keys(), KeyPair());

    // With the phrase B derives the same key pair and reads every password in clear.
    ASSERT_EQ(b.manager->verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::SUCCESS);
    EXPECT_EQ(b.keys(), a.keys());
    ASSERT_TRUE(b.sync());
    EXPECT_THAT(b.hostData->passwords, UnorderedElementsAreArray(a.hostData->passwords));
    EXPECT_THAT(b.hostData->passwords, ::testing::Contains(afterEnabling));
    EXPECT_EQ(b.manager->getEncryptionStatus(), EncryptionStatusResult::ENABLED);

    // Nothing the server received or keeps since then reads in clear: no password, no key.
    std::vector<std::string> hidden = passwordSecrets(a.hostData->passwords);
    hidden.insert(hidden.end(), kPhrase.begin(), kPhrase.end());
    hidden.push_back(kPrivateKey);
    const std::string received = journalSince(requestsBeforeEnabling);
    const std::string stored = storedPayloads();
    for (const std::string& secret : hidden) {
        EXPECT_EQ(received.find(secret), std::string::npos) << secret;
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    }

    // A switches encryption off (after a run, so that its offset is the server's): both devices
    // forget the key pair, and the passwords go back to the server in clear.
    ASSERT_TRUE(a.sync());
    ASSERT_EQ(a.manager->disableEncryption(), DisableEncryptionResult::SUCCESS);
    EXPECT_EQ(a.keys(), KeyPair());
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), std::nullopt);
    EXPECT_EQ(b.manager->getEncryptionStatus(), EncryptionStatusResult::DISABLED);
    EXPECT_THROW(b.sync(), EntitySynchronizerBase::EncryptionKeyDeletedException);
    b.settings->setKeys(std::nullopt, std::nullopt);  // what SyncManager does on that refusal
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    EXPECT_NE(storedPayloads().find(afterEnabling.password()), std::string::npos);
    EXPECT_THAT(b.hostData->passwords, UnorderedElementsAreArray(a.hostData->passwords));
    EXPECT_THROW(b.manager->disableEncryption(),
                 InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException);

    // On again; then a forgotten phrase on B resets encryption for the whole profile.
    ASSERT_TRUE(a.sync());
    ASSERT_EQ(a.manager->enableEncryption(kPhrase), EnableEncryptionResult::SUCCESS);
    ASSERT_EQ(b.manager->verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::SUCCESS);
    ASSERT_EQ(b.manager->resetEncryption(), ResetEncryptionResult::SUCCESS);
    EXPECT_EQ(b.keys(), KeyPair());
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), std::nullopt);
    EXPECT_TRUE(server.state().items(LocalSyncServer::kProfileId, "password").empty());
    EXPECT_EQ(a.manager->getEncryptionStatus(), EncryptionStatusResult::DISABLED);
    EXPECT_THROW(a.manager->resetEncryption(),
                 InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException);
    EXPECT_EQ(a.keys(), KeyPair());
    EXPECT_THROW(b.manager->verifyKeyPhrase(kPhrase),
                 InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException);

    // Nothing secret reached the host's logger, standard output or standard error.
    std::vector<std::string> secrets = passwordSecrets(a.hostData->passwords);
    secrets.insert(secrets.end(), kPhrase.begin(), kPhrase.end());
    secrets.push_back(kWrongPhrase.back());
    secrets.push_back(kPrivateKey);
    secrets.push_back(LocalSyncServer::kToken);
    const std::string out = printed.text();
    const std::string err = errors.text();
    for (const std::string& secret : secrets) {
        EXPECT_FALSE(logger.recorder().anyMessageContains(secret)) << secret;
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(err.find(secret), std::string::npos) << secret;
    }
    EXPECT_FALSE(logger.recorder().events().empty());
    EXPECT_EQ(::kurno::testing::cipher::liveResults(), 0);
}

// Another device switches encryption on after this device's run has pulled: the password this
// device changed must not leave in clear. The run meets the refusal a push in clear would meet,
// but before anything is sent, and the change goes up enciphered once the phrase is verified.
TEST_F(PasswordsEncryptionTest, EncryptionSwitchedOnBetweenPullAndPushSendsNoPasswordInClear) {
    const Password before("p1", "bank-Secret.example", "login-Secret-a1", "password-Secret-b2", 10);
    const Password changed("p1", "bank-Secret.example", "login-Secret-a1", "password-Secret-n9", 20);
    Device a(server, "device-A");
    Device b(server, "device-B");
    a.hostData->passwords = {before};
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_THAT(b.hostData->passwords, ::testing::ElementsAre(before));

    a.hostData->passwords = {changed};
    size_t requestsBeforeEnabling = 0;
    size_t pushesBeforeEnabling = 0;
    syncWhileTheOtherSwitchesEncryptionOn(a, b, [&] {
        requestsBeforeEnabling = server.journal().entries().size();
        pushesBeforeEnabling = server.journal().bodies(kPushPath).size();
    });
    ASSERT_NE(requestsBeforeEnabling, 0u);
    EXPECT_EQ(server.journal().bodies(kPushPath).size(), pushesBeforeEnabling);
    EXPECT_EQ(journalSince(requestsBeforeEnabling).find(changed.password()), std::string::npos);
    EXPECT_TRUE(server.state().items(LocalSyncServer::kProfileId, "password").empty());

    ASSERT_EQ(a.manager->verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::SUCCESS);
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    EXPECT_THAT(b.hostData->passwords, ::testing::ElementsAre(changed));
    const std::string sinceEnabling = journalSince(requestsBeforeEnabling);
    for (const std::string& secret : passwordSecrets({before, changed}))
        EXPECT_EQ(sinceEnabling.find(secret), std::string::npos) << secret;
}

// This device's first run applies a password pulled from the server, then finds the key switched
// by another device whose host had meanwhile deleted that password: the server dropped its log,
// so the password is held by this device alone. Once the phrase is entered, every side must
// agree again, whichever way: the deletion lost with the old log, or the password sent back.
TEST_F(PasswordsEncryptionTest, PasswordAppliedByARunCutShortByAKeySwitchEndsTheSameEverywhere) {
    const Password pulled("p1", "bank-Secret.example", "login-Secret-a1", "password-Secret-b2", 10);
    const Password own("p2", "mail-Secret.example", "login-Secret-c3", "password-Secret-d4", 11);
    Device a(server, "device-A");
    Device b(server, "device-B");
    b.hostData->passwords = {pulled};
    ASSERT_TRUE(b.sync());

    a.hostData->passwords = {own};
    syncWhileTheOtherSwitchesEncryptionOn(a, b, [&] {
        b.hostData->passwords.clear();
        b.passwords->insertDeleted(pulled.uuid());
    });
    ASSERT_THAT(a.hostData->passwords, UnorderedElementsAreArray({own, pulled}));

    ASSERT_EQ(a.manager->verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::SUCCESS);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(a.sync());
        ASSERT_TRUE(b.sync());
    }
    std::map<std::string, bool> liveOnServer;  // the log's latest entry of each uuid
    for (const WireItem& item : server.state().items(LocalSyncServer::kProfileId, "password"))
        liveOnServer[item.uuid] = !item.isDeleted;
    std::vector<std::string> onServer;
    for (const auto& [uuid, live] : liveOnServer)
        if (live) onServer.push_back(uuid);
    std::vector<std::string> onA;
    for (const Password& password : a.hostData->passwords)
        onA.push_back(password.uuid());
    EXPECT_THAT(b.hostData->passwords, UnorderedElementsAreArray(a.hostData->passwords));
    EXPECT_THAT(onServer, UnorderedElementsAreArray(onA));
}

// A server that cannot say whether encryption is off gets no password in clear: the run fails
// as a failed push does, keeps everything for the next run, which pushes once the server answers.
TEST_F(PasswordsEncryptionTest, APushInClearWaitsWhileTheServerCannotSayEncryptionIsOff) {
    const Password password("p1", "bank-Secret.example", "login-Secret-a1", "password-Secret-b2", 10);
    Device a(server, "device-A");
    a.hostData->passwords = {password};
    for (const auto& fault : {::kurno::testing::server::Fault::dropConnection(),
                              ::kurno::testing::server::Fault::errorCode(500)}) {
        const std::string check = "/profile_check_encryption";
        server.faults().add(check, server.faults().calls(check) + 1, fault);

        EXPECT_FALSE(a.sync());

        EXPECT_TRUE(server.journal().bodies(kPushPath).empty());
        EXPECT_EQ(a.offsets->passwordsOffset(), std::nullopt);
    }
    server.faults().clear();
    ASSERT_TRUE(a.sync());
    EXPECT_EQ(server.state().items(LocalSyncServer::kProfileId, "password").size(), 1u);
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
