/*
 * Tests the encryption manager against a local sync server, a temporary encrypted store for each
 * device and a test host cipher. Each test builds one or more Device objects, which share the
 * fixture's server but keep their own store and cipher context. It seeds server state, fault
 * scripts or stored keys, calls the manager, and then checks four things: the request bodies in
 * the server journal, the key pair left in the store, the server's key, and the logged warnings.
 * TearDown then checks that no phrase word, private key or token reached the log recorder or the
 * captured stderr.
 */
#include "sync/encryption/internal_encryption_manager_impl.h"

#include <functional>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "sync/client/log.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/scoped_logger.h"
#include "testing/server/local_sync_server.h"
#include "testing/stderr_capture.h"

namespace {

using com::kurno::sync::client::LogLevel;
using com::kurno::sync::client::ProfileInfoProvider;
using com::kurno::sync::data::api::EndpointUrlProviderImpl;
using com::kurno::sync::data::api::ProfileApiClient;
using com::kurno::sync::data::db::Database;
using com::kurno::sync::data::repository::internal::OffsetRepository;
using com::kurno::sync::data::repository::internal::SdkSettingsRepository;
using com::kurno::sync::platform::PlatformEncrypter;
using com::kurno::sync::store::SyncDatabase;
using com::kurno::sync::store::testing::TemporaryDirectory;
using com::kurno::sync::util::KurnoException;
using kurno::testing::FakeProfileInfoProvider;
using kurno::testing::ScopedLogger;
using kurno::testing::StderrCapture;
using kurno::testing::cipher::TestCipherContext;
using kurno::testing::server::Fault;
using kurno::testing::server::FaultScript;
using kurno::testing::server::LocalSyncServer;
using namespace com::kurno::sync::encryption;

using Manager = InternalEncryptionManagerImpl;
using KeyPair = std::pair<std::optional<std::string>, std::optional<std::string>>;  // public, private

// Words that no log line, failure text or stack trace of the library can contain by chance.
const std::vector<std::string> kPhrase{"giraffe", "lobster", "walnut", "oyster", "yacht", "kiwi", "zebra"};
// Differs from kPhrase only in its last word, so it derives a different key; secrets() adds just
// that last word because the others are already in kPhrase.
const std::vector<std::string> kOtherPhrase{"giraffe", "lobster", "walnut", "oyster", "yacht", "kiwi", "zoo"};
// The private key expected from kPhrase: 4242 followed by the seven words run together. The
// eight-word test shows that an extra word is appended the same way.
const std::string kPrivateKey = "4242giraffelobsterwalnutoysteryachtkiwizebra";

// Fields that open every request body, with no closing brace, so each expected body appends its
// own fields and "}"; reset's body is this plus "}" alone.
const std::string kIdentity =
    R"({"os":"linux","profile_id":4242,"token":"token-Secret-7f3a","device_id":"device-A")";
const std::string kEnablePath = "/profile_enable_encryption";
const std::string kDisablePath = "/profile_disable_encryption";
const std::string kResetPath = "/profile_reset_encryption";
const std::string kCheckPath = "/profile_check_encryption";
// Start of every failure text from toString: the manager's qualified name and a dot, then the
// nested type name, ": " and the message, as the expectations below spell out.
const std::string kFailure = "com.kurno.sync.encryption.InternalEncryptionManagerImpl.";

// Each callback gets the same context, so calls through any of them are counted there; the test
// checks generatePublicKeyCalls.
std::shared_ptr<PlatformEncrypter> testCipher(TestCipherContext& context) {
    return std::make_shared<PlatformEncrypter>(kurno_test_cipher_encrypt, &context, kurno_test_cipher_decrypt,
                                               &context, kurno_test_cipher_generate_public_key, &context,
                                               kurno_test_cipher_read_string, kurno_test_cipher_free_string);
}

// A host whose profile has an id but whose token cannot be read.
class HostProfileWithoutToken final : public ProfileInfoProvider {
public:
    std::string getDeviceId() override { return LocalSyncServer::kDeviceId; }
    int64_t getProfileId() override { return LocalSyncServer::kProfileId; }
    // Throwing here makes every request fail while it is being built, so nothing reaches the
    // server's journal.
    std::string getProfileToken() override { throw std::runtime_error("the host has no token now"); }
};

// One device of the profile: its own encrypted store and host cipher, the shared server.
struct Device {
    // Members are built in declaration order (context, directory, database, db, manager), not in
    // the order written here. So db is open before offsets() and settings() read it, and context
    // exists before testCipher(context) takes its address; reordering the declarations would break
    // this.
    Device(LocalSyncServer& server, std::shared_ptr<ProfileInfoProvider> profile,
           std::shared_ptr<PlatformEncrypter> cipher = nullptr)
        : db(database.open("profile_sync.db", directory.path())),
          manager(std::make_shared<Manager>(
              profile,
              std::make_shared<ProfileApiClient>(server.client(), profile,
                                                 std::make_shared<EndpointUrlProviderImpl>(server.baseUrl())),
              offsets(), settings(),
              std::make_shared<EncrypterImpl>(cipher ? cipher : testCipher(context)))) {}

    // Each call builds fresh repositories over the same database, so the test reads exactly what
    // the manager wrote.
    SdkSettingsRepository settings() const { return SdkSettingsRepository(db->syncManagerSettingsQueries()); }
    OffsetRepository offsets() const { return OffsetRepository(db->offsetQueries()); }
    // Public key first, then private key; KeyPair() with both empty means nothing is stored.
    KeyPair keys() const { return {settings().publicKey(), settings().privateKey()}; }

    TestCipherContext context;
    TemporaryDirectory directory;
    Database database;
    std::shared_ptr<SyncDatabase> db;
    std::shared_ptr<Manager> manager;
};

// logger_ and stderr_ are declared before the server and the device, so whatever they log or print
// from construction on is recorded.
class InternalEncryptionManagerImplTest : public ::testing::Test {
protected:
    // Runs after every test body, so each test is also a check that no secret leaked to the log or
    // to stderr.
    void TearDown() override {
        const std::string printed = stderr_.text();
        for (const std::string& secret : secrets()) {
            EXPECT_FALSE(logger_.recorder().anyMessageContains(secret)) << secret;
            EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        }
    }

    // All phrase words, the other phrase's differing word, the derived private key and the
    // server's token.
    static std::vector<std::string> secrets() {
        std::vector<std::string> all = kPhrase;
        all.push_back(kOtherPhrase.back());
        all.push_back(kPrivateKey);
        all.push_back(LocalSyncServer::kToken);
        return all;
    }

    // Uses a fresh context, so computing an expected key never adds to device.context's call
    // counts.
    std::string publicKeyOf(const std::string& privateKey) {
        TestCipherContext context;
        return EncrypterImpl(testCipher(context)).generatePublicKey(privateKey);
    }

    // Gives "" when the path was never called, so an unsent request compares as an empty body.
    std::string lastBody(const std::string& path) {
        const auto bodies = server.journal().bodies(path);
        return bodies.empty() ? "" : bodies.back();
    }

    std::vector<std::string> warnings() {
        std::vector<std::string> lines;
        for (const auto& event : logger_.recorder().events())
            if (event.level == LogLevel::WARNING) lines.push_back(event.message);
        return lines;
    }

    // The failure an operation ended in, as its text form; "" when it returned.
    static std::string failureOf(const std::function<void()>& operation) {
        // Only KurnoException is caught; any other exception escapes and fails the test on its
        // own.
        try {
            operation();
        } catch (const KurnoException& failure) {
            return failure.toString();
        }
        return "";
    }

    ScopedLogger logger_;
    StderrCapture stderr_;
    LocalSyncServer server;
    // Shared by the fixture's device and by any extra Device a test builds with the same profile.
    std::shared_ptr<FakeProfileInfoProvider> profile = std::make_shared<FakeProfileInfoProvider>(
        LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId);
    Device device{server, profile};
};

// Through the profile's encryption life: each request is sent as the server expects it, byte for
// byte, and only the derived key pair is ever stored.
TEST_F(InternalEncryptionManagerImplTest, RequestsTravelByteForByteAndOnlyTheKeyPairIsStored) {
    // The steps depend on each other: each stored offset and the server's state come from the step
    // before.
    Manager& manager = *device.manager;
    const std::string publicKey = publicKeyOf(kPrivateKey);

    EXPECT_EQ(manager.enableEncryption(kPhrase), EnableEncryptionResult::SUCCESS);
    // With no passwords offset stored, enable sends an empty password_offset, and the server
    // accepts it for a profile's first log.
    EXPECT_EQ(lastBody(kEnablePath), kIdentity + R"(,"pubkey":")" + publicKey + R"(","password_offset":""})");
    EXPECT_EQ(device.keys(), KeyPair(publicKey, kPrivateKey));
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), publicKey);

    EXPECT_EQ(manager.verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::SUCCESS);
    EXPECT_EQ(lastBody(kCheckPath), kIdentity + R"(,"pubkey":")" + publicKey + R"("})");

    // The stored passwords offset travels with disable; a stale one is refused.
    const std::string head = server.state().headOffset(LocalSyncServer::kProfileId, "password");
    // The offset must equal the server's current head, or disable is refused with 409.
    device.offsets().setPasswordsOffset(head);
    EXPECT_EQ(manager.disableEncryption(), DisableEncryptionResult::SUCCESS);
    EXPECT_EQ(lastBody(kDisablePath), kIdentity + R"(,"password_offset":")" + head + R"("})");
    EXPECT_EQ(device.keys(), KeyPair());
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), std::nullopt);

    // Disabling started a new password log on the server, so the stored offset is stale now.
    EXPECT_EQ(
        failureOf([&] { manager.enableEncryption(kPhrase); }),
        kFailure + "InvalidOffsetForEncryptionModificationException: Invalid offset. Re-sync is needed.");
    // The refused enable still carried the stale offset and stored no keys.
    EXPECT_EQ(lastBody(kEnablePath),
              kIdentity + R"(,"pubkey":")" + publicKey + R"(","password_offset":")" + head + R"("})");
    EXPECT_EQ(device.keys(), KeyPair());
    // Dropping the stored offset makes enable send "" again, which the server accepts for the new
    // log.
    device.offsets().setPasswordsOffset(std::nullopt);
    EXPECT_EQ(manager.enableEncryption(kPhrase), EnableEncryptionResult::SUCCESS);

    // Reset sends nothing but the identity fields and clears both the stored and the server's key.
    EXPECT_EQ(manager.resetEncryption(), ResetEncryptionResult::SUCCESS);
    EXPECT_EQ(lastBody(kResetPath), kIdentity + "}");
    EXPECT_EQ(device.keys(), KeyPair());
    EXPECT_EQ(server.state().encryptionKey(LocalSyncServer::kProfileId), std::nullopt);
    EXPECT_TRUE(warnings().empty());
}

// One row for each request and server code; code 0 means no fault. Only a 404 to disable or reset
// clears the stored keys. A 404 to verify keeps them, and a verify that succeeds stores the
// derived pair instead.
TEST_F(InternalEncryptionManagerImplTest, EachServerCodeOfEachRequestMeansWhatTheProtocolSays) {
    Manager& manager = *device.manager;
    const KeyPair stored("stored-public", "stored-private");
    const KeyPair derived(publicKeyOf(kPrivateKey), kPrivateKey);
    const std::string responseError = " response error: [SyncError(code=";
    const struct {
        const std::string& path;
        std::function<void()> call;
        int code;
        std::string failure;
        KeyPair keysAfter;
    } cases[] = {
        {kEnablePath, [&] { manager.enableEncryption(kPhrase); }, 403,
         "EncryptionAlreadyEnabledException: Encryption is already enabled", stored},
        {kEnablePath, [&] { manager.enableEncryption(kPhrase); }, 404,
         "IOException: enableEncryption" + responseError + "404, name=SCRIPTED_ERROR)]", stored},
        {kEnablePath, [&] { manager.enableEncryption(kPhrase); }, 409,
         "InvalidOffsetForEncryptionModificationException: Invalid offset. Re-sync is needed.", stored},
        {kDisablePath, [&] { manager.disableEncryption(); }, 403,
         "IOException: disableEncryption" + responseError + "403, name=SCRIPTED_ERROR)]", stored},
        {kDisablePath, [&] { manager.disableEncryption(); }, 404,
         "EncryptionAlreadyDisabledException: Encryption is already disabled", KeyPair()},
        {kDisablePath, [&] { manager.disableEncryption(); }, 409,
         "InvalidOffsetForEncryptionModificationException: Invalid offset. Re-sync is needed.", stored},
        {kResetPath, [&] { manager.resetEncryption(); }, 403,
         "IOException: resetEncryption" + responseError + "403, name=SCRIPTED_ERROR)]", stored},
        {kResetPath, [&] { manager.resetEncryption(); }, 404,
         "EncryptionAlreadyDisabledException: Encryption is already disabled", KeyPair()},
        {kResetPath, [&] { manager.resetEncryption(); }, 409,
         "IOException: resetEncryption" + responseError + "409, name=SCRIPTED_ERROR)]", stored},
        {kCheckPath, [&] { manager.verifyKeyPhrase(kPhrase); }, 403,
         "InvalidPublicKeyException: Public key is empty or invalid", stored},
        {kCheckPath, [&] { manager.verifyKeyPhrase(kPhrase); }, 404,
         "EncryptionAlreadyDisabledException: Encryption is already disabled", stored},
        {kCheckPath, [&] { manager.verifyKeyPhrase(kPhrase); }, 409,
         "IOException: verifyKeyPhrase" + responseError + "409, name=SCRIPTED_ERROR)]", stored},
        {kCheckPath, [&] { manager.verifyKeyPhrase(kPhrase); }, 0, "", derived},
    };
    for (const auto& each : cases) {
        // Restored on every row because some earlier rows clear the keys.
        device.settings().setKeys(stored.first, stored.second);
        server.faults().clear();
        if (each.code != 0)
            server.faults().add(each.path, FaultScript::kEveryCall, Fault::errorCode(each.code));
        // The server holds the derived key, so the unfaulted verify row succeeds and stores the
        // derived pair.
        server.state().setEncryptionKey(LocalSyncServer::kProfileId, derived.first);
        // Counted first, so each row can prove it sent exactly one request, whether or not it
        // failed.
        const size_t requests = server.journal().bodies(each.path).size();

        EXPECT_EQ(failureOf(each.call), each.failure.empty() ? "" : kFailure + each.failure)
            << each.path << " " << each.code;
        EXPECT_EQ(device.keys(), each.keysAfter) << each.path << " " << each.code;
        EXPECT_EQ(server.journal().bodies(each.path).size(), requests + 1) << each.path << " " << each.code;
    }
    EXPECT_TRUE(warnings().empty());
}

// Each fault fires only once. A dropped connection surfaces as an HttpError with code -1, and its
// curl message varies, so only its start and end are checked. A 502 and a truncated JSON reply
// both read as an unparsable response.
TEST_F(InternalEncryptionManagerImplTest, ATransportFailureOrAnUnreadableReplyLeavesAsIOException) {
    Manager& manager = *device.manager;
    device.settings().setKeys("stored-public", "stored-private");
    server.faults().add(kDisablePath, 1, Fault::dropConnection());
    server.faults().add(kResetPath, 1, Fault::httpStatus(502, "Bad Gateway"));
    server.faults().add(kEnablePath, 1, Fault::rawReply("{\"error\":"));

    const std::string dropped = failureOf([&] { manager.disableEncryption(); });
    EXPECT_TRUE(dropped.starts_with(kFailure +
                                    "IOException: disableEncryption http response error: [HttpError(code=-1, "
                                    "message=curl_easy_perform() failed: "))
        << dropped;
    EXPECT_TRUE(dropped.ends_with(")]")) << dropped;
    EXPECT_EQ(failureOf([&] { manager.resetEncryption(); }),
              kFailure + "IOException: Cannot parse resetEncryption response. See logs for details.");
    EXPECT_EQ(failureOf([&] { manager.enableEncryption(kPhrase); }),
              kFailure + "IOException: Cannot parse enableEncryption response. See logs for details.");
    // None of the failed operations touched the stored keys.
    EXPECT_EQ(device.keys(), KeyPair("stored-public", "stored-private"));
}

// When the check succeeds, the status is INVALID whenever the server and this device disagree.
// When it fails, the status falls back to the stored keys, ENABLED with keys and DISABLED without,
// and two warnings are logged.
TEST_F(InternalEncryptionManagerImplTest, TheStatusFollowsTheStoredKeysAndTheServersAnswer) {
    Manager& manager = *device.manager;
    const std::string publicKey = publicKeyOf(kPrivateKey);
    const std::string unexpected =
        "Unexpected state during remote encryption status check: isLocalKeyEmpty=[";
    enum class Stored { None, Both, PublicOnly };
    const struct {
        const char* name;
        Stored stored;
        std::optional<std::string> serverKey;
        std::optional<Fault> fault;
        EncryptionStatusResult status;
        std::vector<std::string> warnings;
    } cases[] = {
        {"nothing anywhere", Stored::None, std::nullopt, std::nullopt, EncryptionStatusResult::DISABLED, {}},
        {"the server has a key, this device none",
         Stored::None,
         publicKey,
         std::nullopt,
         EncryptionStatusResult::INVALID,
         {}},
        {"both have the same key",
         Stored::Both,
         publicKey,
         std::nullopt,
         EncryptionStatusResult::ENABLED,
         {}},
        {"disabled elsewhere",
         Stored::Both,
         std::nullopt,
         std::nullopt,
         EncryptionStatusResult::DISABLED,
         {}},
        {"the key changed elsewhere",
         Stored::Both,
         "another-key",
         std::nullopt,
         EncryptionStatusResult::INVALID,
         {}},
        {"a public key without its private key",
         Stored::PublicOnly,
         publicKey,
         std::nullopt,
         EncryptionStatusResult::INVALID,
         {}},
        {"another error with keys",
         Stored::Both,
         publicKey,
         Fault::errorCode(500, "BOOM"),
         EncryptionStatusResult::ENABLED,
         {unexpected + "false], response=[EncryptionResponse(error=SyncError(code=500, name=BOOM))].",
          "Cannot get encryption status: [" + kFailure + "IllegalStateException: " + unexpected +
              "false], response=[EncryptionResponse(error=SyncError(code=500, name=BOOM))].]."}},
        {"an unreadable reply without keys",
         Stored::None,
         std::nullopt,
         Fault::httpStatus(502, "Bad Gateway"),
         EncryptionStatusResult::DISABLED,
         {unexpected + "true], response=[null].", "Cannot get encryption status: [" + kFailure +
                                                      "IllegalStateException: " + unexpected +
                                                      "true], response=[null].]."}},
        {"the transport fails, keys stored",
         Stored::Both,
         publicKey,
         Fault::dropConnection(),
         EncryptionStatusResult::ENABLED,
         {unexpected + "false], response=[null].", "Cannot get encryption status: [" + kFailure +
                                                       "IllegalStateException: " + unexpected +
                                                       "false], response=[null].]."}},
    };
    for (const auto& each : cases) {
        // Both keys are cleared first; PublicOnly then sets just the public key, which leaves the
        // private key empty.
        device.settings().setKeys(std::nullopt, std::nullopt);
        if (each.stored == Stored::Both) device.settings().setKeys(publicKey, kPrivateKey);
        if (each.stored == Stored::PublicOnly) device.settings().setPublicKey(publicKey);
        server.state().setEncryptionKey(LocalSyncServer::kProfileId, each.serverKey);
        server.faults().clear();
        if (each.fault) server.faults().add(kCheckPath, FaultScript::kEveryCall, *each.fault);
        // Cleared on every row so that warnings() holds only this row's lines.
        logger_.recorder().clear();

        EXPECT_EQ(manager.getEncryptionStatus(), each.status) << each.name;
        // The check request carries the stored public key, or an empty pubkey when none is stored.
        EXPECT_EQ(lastBody(kCheckPath),
                  kIdentity + R"(,"pubkey":")" + (each.stored == Stored::None ? "" : publicKey) + R"("})")
            << each.name;
        EXPECT_EQ(warnings(), each.warnings) << each.name;
    }
}

// Six words, a whitespace-only word, an empty word and an empty list are all refused with ERROR
// and a warning. No request is sent and no key is stored. Zero generatePublicKeyCalls shows the
// refusal comes before any key is derived.
TEST_F(InternalEncryptionManagerImplTest, AWrongPhraseIsRefusedWithoutARequestOrACipherCall) {
    Manager& manager = *device.manager;
    std::vector<std::string> withSpace = kPhrase;
    withSpace[4] = " ";
    std::vector<std::string> withEmpty = kPhrase;
    withEmpty[0] = "";

    EXPECT_EQ(manager.enableEncryption({kPhrase.begin(), kPhrase.end() - 1}), EnableEncryptionResult::ERROR);
    EXPECT_EQ(manager.enableEncryption(withSpace), EnableEncryptionResult::ERROR);
    EXPECT_EQ(manager.verifyKeyPhrase(withEmpty), KeyPhraseVerificationResult::ERROR);
    EXPECT_EQ(manager.verifyKeyPhrase({}), KeyPhraseVerificationResult::ERROR);

    EXPECT_EQ(warnings(), (std::vector<std::string>{"Cannot enable encryption: wrong key phrase.",
                                                    "Cannot enable encryption: wrong key phrase.",
                                                    "Cannot verify key phrase: wrong key phrase.",
                                                    "Cannot verify key phrase: wrong key phrase."}));
    EXPECT_TRUE(server.journal().entries().empty());
    EXPECT_EQ(device.context.generatePublicKeyCalls, 0);
    EXPECT_EQ(device.keys(), KeyPair());
}

// More than seven words is accepted; the eighth word is appended to the seven-word private key.
TEST_F(InternalEncryptionManagerImplTest, EveryWordOfALongerPhraseTakesPartInTheKey) {
    std::vector<std::string> eight = kPhrase;
    eight.push_back("oyster");
    EXPECT_EQ(device.manager->enableEncryption(eight), EnableEncryptionResult::SUCCESS);
    EXPECT_EQ(device.keys(), KeyPair(publicKeyOf(kPrivateKey + "oyster"), kPrivateKey + "oyster"));
}

// Two devices share the server and the profile id but keep separate stores.
TEST_F(InternalEncryptionManagerImplTest, AnotherDeviceOfTheProfileVerifiesTheSamePhrase) {
    auto otherProfile = std::make_shared<FakeProfileInfoProvider>(LocalSyncServer::kProfileId,
                                                                  LocalSyncServer::kToken, "device-B");
    Device other(server, otherProfile);
    ASSERT_EQ(device.manager->enableEncryption(kPhrase), EnableEncryptionResult::SUCCESS);

    // The server refuses the other phrase's key with 403, nothing is stored, and the status is
    // INVALID because the server has a key and this device has none.
    EXPECT_EQ(failureOf([&] { other.manager->verifyKeyPhrase(kOtherPhrase); }),
              kFailure + "InvalidPublicKeyException: Public key is empty or invalid");
    EXPECT_EQ(other.keys(), KeyPair());
    EXPECT_EQ(other.manager->getEncryptionStatus(), EncryptionStatusResult::INVALID);

    EXPECT_EQ(other.manager->verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::SUCCESS);
    EXPECT_EQ(other.keys(), device.keys());
    EXPECT_EQ(other.manager->getEncryptionStatus(), EncryptionStatusResult::ENABLED);

    // Reset on one device: the other's key no longer opens anything and its status says so.
    ASSERT_EQ(device.manager->resetEncryption(), ResetEncryptionResult::SUCCESS);
    // The other device still holds its keys here; the status reflects the server, which no longer
    // has one.
    EXPECT_EQ(other.manager->getEncryptionStatus(), EncryptionStatusResult::DISABLED);
    EXPECT_EQ(failureOf([&] { other.manager->verifyKeyPhrase(kPhrase); }),
              kFailure + "EncryptionAlreadyDisabledException: Encryption is already disabled");
    // The 404 to reset is what clears the other device's keys, as in the table of server codes.
    EXPECT_EQ(failureOf([&] { other.manager->resetEncryption(); }),
              kFailure + "EncryptionAlreadyDisabledException: Encryption is already disabled");
    EXPECT_EQ(other.keys(), KeyPair());
}

// Every request fails while it is being built, so each operation answers ERROR with one warning
// and the journal stays empty. The status falls back to the stored keys, which stay as they were.
// The token failure's text is printed to stderr and is not a secret.
TEST_F(InternalEncryptionManagerImplTest, ARequestThatCannotBeBuiltAnswersErrorAndKeepsTheKeys) {
    Device withoutToken(server, std::make_shared<HostProfileWithoutToken>());
    Manager& manager = *withoutToken.manager;
    withoutToken.settings().setKeys("stored-public", "stored-private");
    const std::string failure = "std::runtime_error: the host has no token now";

    EXPECT_EQ(manager.enableEncryption(kPhrase), EnableEncryptionResult::ERROR);
    EXPECT_EQ(manager.disableEncryption(), DisableEncryptionResult::ERROR);
    EXPECT_EQ(manager.resetEncryption(), ResetEncryptionResult::ERROR);
    EXPECT_EQ(manager.verifyKeyPhrase(kPhrase), KeyPhraseVerificationResult::ERROR);
    EXPECT_EQ(manager.getEncryptionStatus(), EncryptionStatusResult::ENABLED);

    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "enableEncryption error: [" + failure + "].",
                              "disableEncryption error: [" + failure + "].",
                              "resetEncryption error: [" + failure + "].",
                              "verifyKeyPhrase error: [" + failure + "].",
                              "Cannot get encryption status: [" + failure + "].",
                          }));
    EXPECT_TRUE(server.journal().entries().empty());
    EXPECT_EQ(withoutToken.keys(), KeyPair("stored-public", "stored-private"));
    EXPECT_NE(stderr_.text().find(failure), std::string::npos);
}

TEST_F(InternalEncryptionManagerImplTest, GeneratedPhrasesAreSevenDistinctWordsOfTheList) {
    const std::vector<std::string>& list = Dictionary::instance()->dictionary();
    const std::set<std::string> known(list.begin(), list.end());
    std::set<std::vector<std::string>> phrases;
    // Fifty draws, each checked for seven distinct words that are all in the dictionary; at least
    // two draws must differ.
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::string> phrase = device.manager->generateWordsForKeyPhrase();
        ASSERT_EQ(phrase.size(), 7u);
        EXPECT_EQ(std::set<std::string>(phrase.begin(), phrase.end()).size(), 7u);
        for (const std::string& word : phrase)
            EXPECT_TRUE(known.contains(word)) << word;
        phrases.insert(phrase);
    }
    EXPECT_GT(phrases.size(), 1u);
    // Generating a phrase never contacts the server.
    EXPECT_TRUE(server.journal().entries().empty());
}

// The support check is a round trip through the host cipher. A missing decrypt, or a decrypt that
// only encrypts again, answers false. None of the three checks logs or sends a request, and the
// test cipher's liveResults() must be zero afterwards.
TEST_F(InternalEncryptionManagerImplTest, TheCipherSelfTestAnswersWhetherTheHostsCipherRoundTrips) {
    EXPECT_TRUE(device.manager->isEncryptionSupported());

    TestCipherContext context;
    // Both extra devices share one context; only the callbacks they get differ.
    Device withoutDecrypt(
        server, profile,
        std::make_shared<PlatformEncrypter>(kurno_test_cipher_encrypt, &context, nullptr, &context,
                                            kurno_test_cipher_generate_public_key, &context,
                                            kurno_test_cipher_read_string, kurno_test_cipher_free_string));
    EXPECT_FALSE(withoutDecrypt.manager->isEncryptionSupported());

    // A "decrypt" that does not undo encrypt.
    Device wrongDecrypt(
        server, profile,
        std::make_shared<PlatformEncrypter>(kurno_test_cipher_encrypt, &context, kurno_test_cipher_encrypt,
                                            &context, kurno_test_cipher_generate_public_key, &context,
                                            kurno_test_cipher_read_string, kurno_test_cipher_free_string));
    EXPECT_FALSE(wrongDecrypt.manager->isEncryptionSupported());

    EXPECT_TRUE(logger_.recorder().events().empty());
    EXPECT_TRUE(server.journal().entries().empty());
    EXPECT_EQ(kurno::testing::cipher::liveResults(), 0);
}

}  // namespace
