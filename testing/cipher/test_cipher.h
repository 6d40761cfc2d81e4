#pragma once

// The host cipher that tests and the demonstration hand to the sync library: libsodium sealed
// boxes. A key pair is derived from the private-key text (a BLAKE2b hash of it as the seed, or
// Argon2id for the demonstration); public keys and cipher texts travel as base64 text. The five
// functions have the signatures of the host's cipher callbacks; the user data is a
// TestCipherContext, which chooses the derivation and counts the calls.

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace kurno::testing::cipher {

enum class KeyDerivation { Blake2b, Argon2id };

struct TestCipherContext {
    explicit TestCipherContext(KeyDerivation keyDerivation = KeyDerivation::Blake2b)
        : derivation(keyDerivation) {}

    const KeyDerivation derivation;
    std::atomic<int> encryptCalls{0};
    std::atomic<int> decryptCalls{0};
    std::atomic<int> generatePublicKeyCalls{0};

    // Derived key pairs by private-key text: Argon2id is slow on purpose, and items are many.
    std::mutex cacheMutex;
    std::map<std::string, std::string> secretKeys;  // private-key text -> public key || secret key
};

// Results handed out and not yet released.
int liveResults();

}  // namespace kurno::testing::cipher

extern "C" {
// Each answers a result handle; its text is null when the operation failed (a public key that is
// not one, a cipher text that does not open under the key pair).
void* kurno_test_cipher_encrypt(void* context, const char* text, const char* privateKey,
                                const char* publicKey);
void* kurno_test_cipher_decrypt(void* context, const char* cipherText, const char* privateKey,
                                const char* publicKey);
void* kurno_test_cipher_generate_public_key(void* context, const char* privateKey);
const char* kurno_test_cipher_read_string(void* result);
void kurno_test_cipher_free_string(void* result);
}
