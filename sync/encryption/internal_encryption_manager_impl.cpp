/*
 * Implements the encryption manager. It derives a key pair from a key phrase and the profile id,
 * asks the server through the protocol wrapper to check, enable, disable or reset encryption, and
 * stores or clears the local keys in the SDK settings according to the answer. Each server
 * operation goes through send, which turns a thrown failure into a logged empty result. refusalOf
 * then throws IOException on an HTTP error or an unparsed reply, and a switch on the server's
 * refusal decides the outcome. The status check instead falls back to what the local keys say.
 */
#include "sync/encryption/internal_encryption_manager_impl.h"

#include <cstdio>
#include <new>

#include "sync/client/log.h"
#include "sync/data/model/illegal_argument_exception.h"
#include "sync/encryption/key_phrase.h"
#include "sync/encryption/secure_random.h"

namespace com::kurno::sync::encryption {
namespace {

using platform::ServerRefusal;

// Each exception type name built here is this prefix, a dot and the exception's simple name.
constexpr const char* kQualifiedName = "com.kurno.sync.encryption.InternalEncryptionManagerImpl";

// The self-test of the host's cipher: a fixed key and text that nothing else uses.
constexpr const char* kTestPrivateKey = "demo-kpx";
constexpr const char* kTestText = "test-data";

class IllegalStateException : public util::KurnoException {
public:
    // Used only to format a warning in getEncryptionStatus; it is never thrown.
    explicit IllegalStateException(const std::string& message)
        : KurnoException(message, std::string(kQualifiedName) + ".IllegalStateException") {}
};

// Stack traces of caught failures go to standard error, not to the host's logger.
void printStackTrace(const std::exception& error) {
    const std::string trace = util::exceptionStackTrace(error);
    // Writing with an explicit length outputs the whole trace, not just up to a null byte.
    std::fwrite(trace.data(), 1, trace.size(), stderr);
}

bool isPresent(const std::optional<std::string>& key) {
    // An empty key counts as absent, just like nullopt.
    return key && !key->empty();
}

// What the server's answer to the status check says about the profile's encryption.
enum class RemoteState { Enabled, Disabled, KeyRejected, Unexpected };

// keySent tells whether the request carried a public key; it changes what a plain answer means.
RemoteState remoteStateOf(const platform::ProtocolReply<data::encryption::EncryptionResponse>& reply,
                          bool keySent) {
    // An unparsed reply is unexpected whatever the refusal says.
    if (!reply.reply) return RemoteState::Unexpected;
    switch (reply.refusal) {
        case ServerRefusal::None:
            // Without a key the server answers 404 or 403; a plain answer to none is not enabled.
            return keySent ? RemoteState::Enabled : RemoteState::Disabled;
        case ServerRefusal::EncryptionDisabled:
            return RemoteState::Disabled;
        case ServerRefusal::KeyRejected:
            return RemoteState::KeyRejected;
        // Any other refusal, a stale offset for example, makes no sense for a status check.
        default:
            return RemoteState::Unexpected;
    }
}

}  // namespace

// For example, IOException gets the type name kQualifiedName followed by ".IOException".
InternalEncryptionManagerImpl::Failure::Failure(const std::string& message, const std::string& simpleName)
    : KurnoException(message, std::string(kQualifiedName) + "." + simpleName) {}

InternalEncryptionManagerImpl::EncryptionAlreadyEnabledException::EncryptionAlreadyEnabledException()
    : Failure("Encryption is already enabled", "EncryptionAlreadyEnabledException") {}

InternalEncryptionManagerImpl::EncryptionAlreadyDisabledException::EncryptionAlreadyDisabledException()
    : Failure("Encryption is already disabled", "EncryptionAlreadyDisabledException") {}

InternalEncryptionManagerImpl::InvalidPublicKeyException::InvalidPublicKeyException()
    : Failure("Public key is empty or invalid", "InvalidPublicKeyException") {}

InternalEncryptionManagerImpl::InvalidOffsetForEncryptionModificationException::
    InvalidOffsetForEncryptionModificationException()
    : Failure("Invalid offset. Re-sync is needed.", "InvalidOffsetForEncryptionModificationException") {}

InternalEncryptionManagerImpl::EmptyPublicKeyException::EmptyPublicKeyException()
    : Failure("The host cipher derived an empty public key", "EmptyPublicKeyException") {}

InternalEncryptionManagerImpl::IOException::IOException(const std::string& message)
    : Failure(message, "IOException") {}

// protocol_ dereferences profileApiClient_, so it must stay declared after that member: members
// are initialized in declaration order, not in the order of this list.
InternalEncryptionManagerImpl::InternalEncryptionManagerImpl(
    std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
    std::shared_ptr<data::api::ProfileApiClient> profileApiClient,
    data::repository::internal::OffsetRepository offsetRepository,
    data::repository::internal::SdkSettingsRepository sdkSettingsRepository,
    std::shared_ptr<Encrypter> encrypter, std::shared_ptr<Dictionary> dictionary)
    : profileInfoProvider_(std::move(profileInfoProvider)),
      profileApiClient_(std::move(profileApiClient)),
      offsetRepository_(std::move(offsetRepository)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)),
      encrypter_(std::move(encrypter)),
      dictionary_(std::move(dictionary)),
      protocol_(*profileApiClient_) {}

std::vector<std::string> InternalEncryptionManagerImpl::generateWordsForKeyPhrase() {
    const std::vector<std::string>& words = dictionary_->dictionary();
    const size_t length = dictionary_->keyPhraseLength();
    // There must be more words than the phrase length; with 2048 words and length 7 the check
    // passes.
    if (words.size() <= length) {
        throw util::IllegalArgumentException("Cannot get [" + std::to_string(length) +
                                             "] random words: not in [1;" + std::to_string(words.size()) +
                                             ").");
    }
    std::vector<std::string> phrase;
    // The drawn indices are turned into words in the order drawDistinct returns them.
    for (const size_t index : drawDistinct(length, words.size(), secureRandomWord))
        phrase.push_back(words[index]);
    return phrase;
}

// Supported only if the round trip gives back the test text and no step throws.
bool InternalEncryptionManagerImpl::isEncryptionSupported() {
    try {
        const std::string publicKey = encrypter_->generatePublicKey(kTestPrivateKey);
        const std::string cipherText = encrypter_->encrypt(kTestText, kTestPrivateKey, publicKey);
        return encrypter_->decrypt(cipherText, kTestPrivateKey, publicKey) == kTestText;
    } catch (...) {
        // Whatever the host's cipher does wrong, the answer is that it cannot be used.
        return false;
    }
}

EncryptionStatusResult InternalEncryptionManagerImpl::getEncryptionStatus() {
    const std::optional<std::string> publicKey = sdkSettingsRepository_.publicKey();
    const std::optional<std::string> privateKey = sdkSettingsRepository_.privateKey();
    const bool localKeysPresent = isPresent(publicKey) && isPresent(privateKey);
    // The answer when the server cannot be asked or gives an unexpected reply.
    const EncryptionStatusResult fallback =
        localKeysPresent ? EncryptionStatusResult::ENABLED : EncryptionStatusResult::DISABLED;
    // An absent public key is sent as empty text, which counts as no key sent.
    const std::string publicKeySent = publicKey.value_or("");

    std::optional<Reply> reply;
    try {
        reply = protocol_.checkEncryption(publicKeySent);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        printStackTrace(error);
        client::logWarning("Cannot get encryption status: [" + util::exceptionText(error) + "].");
        return fallback;
    }

    // Example: a public key is stored but no private key; the key is sent and the server answers
    // without refusal, so the state is Enabled, and with local keys incomplete the result is
    // INVALID.
    switch (remoteStateOf(*reply, !publicKeySent.empty())) {
        case RemoteState::Enabled:
            return localKeysPresent ? EncryptionStatusResult::ENABLED : EncryptionStatusResult::INVALID;
        case RemoteState::Disabled:
            return EncryptionStatusResult::DISABLED;
        case RemoteState::KeyRejected:
            return EncryptionStatusResult::INVALID;
        case RemoteState::Unexpected:
            break;
    }
    // The reply's text appears only when it was parsed; otherwise "null".
    const std::string state = "Unexpected state during remote encryption status check: isLocalKeyEmpty=[" +
                              std::string(publicKeySent.empty() ? "true" : "false") + "], response=[" +
                              (reply->reply ? reply->reply->toString() : "null") + "].";
    client::logWarning(state);
    client::logWarning("Cannot get encryption status: [" + IllegalStateException(state).toString() + "].");
    return fallback;
}

EnableEncryptionResult InternalEncryptionManagerImpl::enableEncryption(
    const std::vector<std::string>& words) {
    constexpr const char* operation = "enableEncryption";
    // A phrase that fails the check gives ERROR without contacting the server.
    if (!isUsableKeyPhrase(words, dictionary_->keyPhraseLength())) {
        client::logWarning("Cannot enable encryption: wrong key phrase.");
        return EnableEncryptionResult::ERROR;
    }
    // deriveKeys may throw, for example EmptyPublicKeyException; nothing here catches it.
    const KeyPair keys = deriveKeys(words);
    const auto reply =
        send(operation, [&] { return protocol_.enableEncryption(keys.publicKey, storedPasswordsOffset()); });
    if (!reply) return EnableEncryptionResult::ERROR;

    // refusalOf throws IOException before the switch on an HTTP error or an unparsed reply.
    switch (refusalOf(operation, *reply)) {
        case ServerRefusal::None:
            // The keys are stored only after the server has accepted them.
            sdkSettingsRepository_.setKeys(keys.publicKey, keys.privateKey);
            return EnableEncryptionResult::SUCCESS;
        case ServerRefusal::KeyRejected:
            // Here a key rejection means encryption is already on for the profile.
            throw EncryptionAlreadyEnabledException();
        case ServerRefusal::StaleOffset:
            throw InvalidOffsetForEncryptionModificationException();
        default:
            // failWithResponseError always throws, so no path leaves the switch without a result
            // or an exception.
            failWithResponseError(operation, *reply);
    }
}

DisableEncryptionResult InternalEncryptionManagerImpl::disableEncryption() {
    constexpr const char* operation = "disableEncryption";
    const auto reply = send(operation, [&] { return protocol_.disableEncryption(storedPasswordsOffset()); });
    if (!reply) return DisableEncryptionResult::ERROR;

    switch (refusalOf(operation, *reply)) {
        case ServerRefusal::None:
            // Success and already-disabled both clear the local keys; the second still throws
            // after clearing.
            clearKeys();
            return DisableEncryptionResult::SUCCESS;
        case ServerRefusal::EncryptionDisabled:
            clearKeys();
            throw EncryptionAlreadyDisabledException();
        case ServerRefusal::StaleOffset:
            throw InvalidOffsetForEncryptionModificationException();
        default:
            failWithResponseError(operation, *reply);
    }
}

ResetEncryptionResult InternalEncryptionManagerImpl::resetEncryption() {
    constexpr const char* operation = "resetEncryption";
    // Reset sends no offset, so it has no stale-offset case.
    const auto reply = send(operation, [&] { return protocol_.resetEncryption(); });
    if (!reply) return ResetEncryptionResult::ERROR;

    switch (refusalOf(operation, *reply)) {
        case ServerRefusal::None:
            clearKeys();
            return ResetEncryptionResult::SUCCESS;
        case ServerRefusal::EncryptionDisabled:
            clearKeys();
            throw EncryptionAlreadyDisabledException();
        default:
            failWithResponseError(operation, *reply);
    }
}

KeyPhraseVerificationResult InternalEncryptionManagerImpl::verifyKeyPhrase(
    const std::vector<std::string>& words) {
    constexpr const char* operation = "verifyKeyPhrase";
    if (!isUsableKeyPhrase(words, dictionary_->keyPhraseLength())) {
        client::logWarning("Cannot verify key phrase: wrong key phrase.");
        return KeyPhraseVerificationResult::ERROR;
    }
    const KeyPair keys = deriveKeys(words);
    // Verification reuses the status check with the derived public key; acceptance means this
    // phrase matches the server's key.
    const auto reply = send(operation, [&] { return protocol_.checkEncryption(keys.publicKey); });
    if (!reply) return KeyPhraseVerificationResult::ERROR;

    switch (refusalOf(operation, *reply)) {
        case ServerRefusal::None:
            // Storing the pair makes getEncryptionStatus find local keys from then on.
            sdkSettingsRepository_.setKeys(keys.publicKey, keys.privateKey);
            return KeyPhraseVerificationResult::SUCCESS;
        case ServerRefusal::KeyRejected:
            throw InvalidPublicKeyException();
        case ServerRefusal::EncryptionDisabled:
            throw EncryptionAlreadyDisabledException();
        default:
            failWithResponseError(operation, *reply);
    }
}

InternalEncryptionManagerImpl::KeyPair InternalEncryptionManagerImpl::deriveKeys(
    const std::vector<std::string>& words) const {
    // The profile id goes into the private key along with the words.
    std::string privateKey = privateKeyFromPhrase(profileInfoProvider_->getProfileId(), words);
    std::string publicKey = encrypter_->generatePublicKey(privateKey);
    // An empty key would count as absent elsewhere, as in isPresent, so it is refused before
    // anything is sent.
    if (publicKey.empty()) throw EmptyPublicKeyException();
    return {std::move(publicKey), std::move(privateKey)};
}

template <class Request>
std::optional<InternalEncryptionManagerImpl::Reply> InternalEncryptionManagerImpl::send(
    const char* operation, const Request& request) const {
    try {
        // Only the sending is guarded; the reply's content is judged later by refusalOf.
        return request();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        printStackTrace(error);
        client::logWarning(std::string(operation) + " error: [" + util::exceptionText(error) + "].");
        return std::nullopt;
    }
}

platform::ServerRefusal InternalEncryptionManagerImpl::refusalOf(const char* operation, const Reply& reply) {
    // The HTTP error is checked first, so it wins even when a body was parsed.
    if (const auto& httpError = reply.response.error()) {
        throw IOException(std::string(operation) + " http response error: [" + httpError->toString() + "]");
    }
    if (!reply.reply) {
        throw IOException("Cannot parse " + std::string(operation) + " response. See logs for details.");
    }
    return reply.refusal;
}

void InternalEncryptionManagerImpl::failWithResponseError(const char* operation, const Reply& reply) {
    // The reply may carry no error; the message then says null.
    const auto* error = reply.error();
    throw IOException(std::string(operation) + " response error: [" + (error ? error->toString() : "null") +
                      "]");
}

void InternalEncryptionManagerImpl::clearKeys() const {
    // Both keys become absent, which isPresent reads as missing.
    sdkSettingsRepository_.setKeys(std::nullopt, std::nullopt);
}

std::string InternalEncryptionManagerImpl::storedPasswordsOffset() const {
    // When no offset is stored, an empty text is sent.
    return offsetRepository_.passwordsOffset().value_or("");
}

}  // namespace com::kurno::sync::encryption
