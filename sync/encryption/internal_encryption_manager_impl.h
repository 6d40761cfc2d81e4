#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/client/profile_info_provider.h"
#include "sync/data/encryption/encryption_response.h"
#include "sync/data/model/exception.h"
#include "sync/encryption/dictionary.h"
#include "sync/encryption/encrypter.h"
#include "sync/encryption/encryption_manager.h"
#include "sync/platform/profile_api_client.h"
#include "sync/platform/sync_protocol_client.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"

namespace com::kurno::sync::encryption {

// The engine's encryption operations over the sync server's four encryption requests and the
// host's cipher. The key pair lives only in the library's settings (in the encrypted store); the
// phrase is never stored. Refusals leave the operations as the failures below, which SyncManager
// turns into results; a wrong phrase and a request that cannot be built or sent answer ERROR.
// No log line or failure message carries a word of the phrase, the private key or the token.
class InternalEncryptionManagerImpl final : public EncryptionManager {
public:
    class Failure : public util::KurnoException {
    public:
        Failure(const std::string& message, const std::string& simpleName);
    };
    // Enable refused with 403: the profile already has a key.
    class EncryptionAlreadyEnabledException : public Failure {
    public:
        EncryptionAlreadyEnabledException();
    };
    // 404 to disable, reset or verify: the profile has no key.
    class EncryptionAlreadyDisabledException : public Failure {
    public:
        EncryptionAlreadyDisabledException();
    };
    // Verify refused with 403: the phrase gives another key than the profile's.
    class InvalidPublicKeyException : public Failure {
    public:
        InvalidPublicKeyException();
    };
    // 409 to enable or disable: the passwords offset sent is not the server's; sync passwords first.
    class InvalidOffsetForEncryptionModificationException : public Failure {
    public:
        InvalidOffsetForEncryptionModificationException();
    };
    // The host's cipher derived an empty public key: under it every password would travel in
    // clear, so it is neither sent nor stored.
    class EmptyPublicKeyException : public Failure {
    public:
        EmptyPublicKeyException();
    };
    // The transport failed, the reply did not read, or the server answered another error.
    class IOException : public Failure {
    public:
        explicit IOException(const std::string& message);
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.encryption.InternalEncryptionManagerImpl", EncryptionManager)

    InternalEncryptionManagerImpl(std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
                                  std::shared_ptr<data::api::ProfileApiClient> profileApiClient,
                                  data::repository::internal::OffsetRepository offsetRepository,
                                  data::repository::internal::SdkSettingsRepository sdkSettingsRepository,
                                  std::shared_ptr<Encrypter> encrypter,
                                  std::shared_ptr<Dictionary> dictionary = Dictionary::instance());

    DisableEncryptionResult disableEncryption() override;
    EnableEncryptionResult enableEncryption(const std::vector<std::string>& words) override;
    std::vector<std::string> generateWordsForKeyPhrase() override;
    EncryptionStatusResult getEncryptionStatus() override;
    bool isEncryptionSupported() override;
    ResetEncryptionResult resetEncryption() override;
    KeyPhraseVerificationResult verifyKeyPhrase(const std::vector<std::string>& words) override;

private:
    using Reply = platform::ProtocolReply<data::encryption::EncryptionResponse>;

    struct KeyPair {
        std::string publicKey;
        std::string privateKey;
    };

    KeyPair deriveKeys(const std::vector<std::string>& words) const;
    // Builds and sends one request; a failure to do so is printed and logged, and gives nothing.
    template <class Request>
    std::optional<Reply> send(const char* operation, const Request& request) const;
    // The reply's refusal, once the transport and the reply itself are known good.
    static platform::ServerRefusal refusalOf(const char* operation, const Reply& reply);
    [[noreturn]] static void failWithResponseError(const char* operation, const Reply& reply);
    void clearKeys() const;
    std::string storedPasswordsOffset() const;

    std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider_;
    std::shared_ptr<data::api::ProfileApiClient> profileApiClient_;
    data::repository::internal::OffsetRepository offsetRepository_;
    data::repository::internal::SdkSettingsRepository sdkSettingsRepository_;
    std::shared_ptr<Encrypter> encrypter_;
    std::shared_ptr<Dictionary> dictionary_;
    platform::SyncProtocolClient protocol_;
};

}  // namespace com::kurno::sync::encryption
