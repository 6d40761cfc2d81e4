/*
 * Implements the host cipher's C entry points over libsodium sealed boxes. Encryption seals text
 * to a base64 public key. Decryption and public-key generation derive a key pair from the
 * private-key text and cache it in the context, keyed by that text. Each entry point counts its
 * call in the context and wraps its outcome, text or none, in a heap result. A global counter
 * tracks each result until free_string deletes it, and read_string exposes the text until then.
 * Exceptions become an empty result inside each entry point.
 */
#include "testing/cipher/test_cipher.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include <sodium.h>

namespace kurno::testing::cipher {
namespace {

using Bytes = std::vector<unsigned char>;

// Fixed, so that the public key depends on the private-key text alone.
constexpr unsigned char kArgonSalt[crypto_pwhash_SALTBYTES] = {'k', 'u', 'r', 'n', 'o', '-', 'd', 'e',
                                                               'm', 'o', '-', 's', 'a', 'l', 't', '!'};

// A null text marks a failed operation; read_string turns it into a null pointer for the C caller.
struct CipherResult {
    std::optional<std::string> text;
};

// Raised for each result handed out and lowered for each one freed, so zero after a run means
// every result was released; atomic because results are made and freed on several threads.
std::atomic<int> liveResultCount{0};

void* result(std::optional<std::string> text) {
    ++liveResultCount;
    return new CipherResult{std::move(text)};
}

// sodium_init returns 1 when already initialised, so calling it before every use is harmless; only
// a negative value is a failure.
void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string toBase64(const Bytes& bytes) {
    // The encoded length counts the terminating nul, so the text is trimmed to strlen afterwards:
    // 3 bytes need a 5-character buffer and leave 4 characters.
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<Bytes> fromBase64(const char* text) {
    const size_t length = std::strlen(text);
    // Base64 never decodes to more bytes than it has characters, so strlen bytes is enough; any
    // character outside the alphabet makes decoding fail and yields no bytes.
    Bytes bytes(length);
    size_t decoded = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text, length, nullptr, &decoded, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(decoded);
    return bytes;
}

// Blake2b hashes the text, unkeyed, straight to the seed length; Argon2id stretches it with the
// fixed salt and interactive limits, and its failure is thrown and turned into an empty result at
// the C entry points.
Bytes seedOf(KeyDerivation derivation, const std::string& privateKey) {
    Bytes seed(crypto_box_SEEDBYTES);
    if (derivation == KeyDerivation::Blake2b) {
        crypto_generichash(seed.data(), seed.size(),
                           reinterpret_cast<const unsigned char*>(privateKey.data()), privateKey.size(),
                           nullptr, 0);
    } else if (crypto_pwhash(seed.data(), seed.size(), privateKey.data(), privateKey.size(), kArgonSalt,
                             crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                             crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("Argon2id ran out of memory");
    }
    return seed;
}

// public key || secret key of the private-key text.
std::string keyPairOf(TestCipherContext& context, const std::string& privateKey) {
    {
        // The lock covers only the lookup and the insert, so slow derivations for different texts
        // run at once; two threads deriving the same text make equal pairs, and the second emplace
        // leaves the stored one in place.
        std::lock_guard lock(context.cacheMutex);
        const auto found = context.secretKeys.find(privateKey);
        if (found != context.secretKeys.end()) return found->second;
    }
    ensureSodium();
    const Bytes seed = seedOf(context.derivation, privateKey);
    std::string pair(crypto_box_PUBLICKEYBYTES + crypto_box_SECRETKEYBYTES, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(pair.data());
    // The public key fills the first PUBLICKEYBYTES of the string and the secret key the rest;
    // open and public-key generation slice at that offset.
    crypto_box_seed_keypair(bytes, bytes + crypto_box_PUBLICKEYBYTES, seed.data());
    std::lock_guard lock(context.cacheMutex);
    context.secretKeys.emplace(privateKey, pair);
    return pair;
}

// Sealing needs only the recipient's public key; a key that does not decode, or decodes to the
// wrong length, gives no result.
std::optional<std::string> seal(const char* text, const char* publicKey) {
    ensureSodium();
    const auto key = fromBase64(publicKey);
    if (!key || key->size() != crypto_box_PUBLICKEYBYTES) return std::nullopt;
    const size_t length = std::strlen(text);
    // A sealed box is SEALBYTES longer than the text: 5 text bytes give 5 + 48 = 53 bytes, which
    // base64 turns into 72 characters.
    Bytes sealed(length + crypto_box_SEALBYTES);
    crypto_box_seal(sealed.data(), reinterpret_cast<const unsigned char*>(text), length, key->data());
    return toBase64(sealed);
}

std::optional<std::string> open(TestCipherContext& context, const char* cipherText, const char* privateKey,
                                const char* publicKey) {
    const auto sealed = fromBase64(cipherText);
    const auto key = fromBase64(publicKey);
    // Requiring at least SEALBYTES keeps the plain-text length computed below from going negative.
    if (!sealed || sealed->size() < crypto_box_SEALBYTES || !key ||
        key->size() != crypto_box_PUBLICKEYBYTES) {
        return std::nullopt;
    }
    // The private-key text only picks the cached or derived pair; the given public key must be
    // that pair's, or the box does not open.
    const std::string pair = keyPairOf(context, privateKey);
    const auto* secretKey = reinterpret_cast<const unsigned char*>(pair.data()) + crypto_box_PUBLICKEYBYTES;
    std::string plain(sealed->size() - crypto_box_SEALBYTES, '\0');
    // A nonzero return means the box does not open under this key pair, or was altered, and gives
    // an empty result.
    if (crypto_box_seal_open(reinterpret_cast<unsigned char*>(plain.data()), sealed->data(), sealed->size(),
                             key->data(), secretKey) != 0) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

int liveResults() {
    return liveResultCount.load();
}

}  // namespace kurno::testing::cipher

using kurno::testing::cipher::TestCipherContext;

extern "C" void* kurno_test_cipher_encrypt(void* context, const char* text, const char*,
                                           const char* publicKey) {
    // Counted before the try, so failed calls are counted too; the private key is left unnamed
    // because sealing does not use it.
    ++static_cast<TestCipherContext*>(context)->encryptCalls;
    try {
        return kurno::testing::cipher::result(kurno::testing::cipher::seal(text, publicKey));
    } catch (const std::exception&) {  // nothing may cross the C boundary
        return kurno::testing::cipher::result(std::nullopt);
    }
}

extern "C" void* kurno_test_cipher_decrypt(void* context, const char* cipherText, const char* privateKey,
                                           const char* publicKey) {
    auto& cipher = *static_cast<TestCipherContext*>(context);
    ++cipher.decryptCalls;
    try {
        return kurno::testing::cipher::result(
            kurno::testing::cipher::open(cipher, cipherText, privateKey, publicKey));
    } catch (const std::exception&) {  // nothing may cross the C boundary
        return kurno::testing::cipher::result(std::nullopt);
    }
}

extern "C" void* kurno_test_cipher_generate_public_key(void* context, const char* privateKey) {
    auto& cipher = *static_cast<TestCipherContext*>(context);
    ++cipher.generatePublicKeyCalls;
    try {
        const std::string pair = kurno::testing::cipher::keyPairOf(cipher, privateKey);
        const std::vector<unsigned char> publicKey(pair.begin(), pair.begin() + crypto_box_PUBLICKEYBYTES);
        return kurno::testing::cipher::result(kurno::testing::cipher::toBase64(publicKey));
    } catch (const std::exception&) {  // nothing may cross the C boundary
        return kurno::testing::cipher::result(std::nullopt);
    }
}

// The pointer stays valid until the same result is freed; it is null for a failed operation.
extern "C" const char* kurno_test_cipher_read_string(void* result) {
    const auto& text = static_cast<kurno::testing::cipher::CipherResult*>(result)->text;
    return text ? text->c_str() : nullptr;
}

// Each result must be freed once, or the live count stays above zero.
extern "C" void kurno_test_cipher_free_string(void* result) {
    --kurno::testing::cipher::liveResultCount;
    delete static_cast<kurno::testing::cipher::CipherResult*>(result);
}
