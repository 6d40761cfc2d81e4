/*
 * Tests EncrypterImpl against a test cipher and SyncItemEncrypterImpl against a probe host. The
 * probe's decrypt records its arguments and hands back the address of a global as its result
 * handle. Its read and free callbacks count calls and check they receive that same handle, so the
 * tests can show each host result is read once and released once, and that items without both keys
 * or without a payload never reach the host.
 */
#include "sync/encryption/encrypter.h"
#include "sync/encryption/sync_item_encrypter.h"

#include <gtest/gtest.h>

#include "sync/platform/platform_encrypter.h"
#include "testing/cipher/test_cipher.h"

namespace {

using com::kurno::sync::data::synchronization::SyncItem;
using com::kurno::sync::encryption::EncrypterImpl;
using com::kurno::sync::encryption::SyncItemEncrypterImpl;
using com::kurno::sync::platform::PlatformEncrypter;
using kurno::testing::cipher::TestCipherContext;

// Records what the host's decrypt was called with, and the handle it gave out.
struct DecryptProbe {
    // The pass-through test expects this to stay zero.
    int calls = 0;
    std::string text, privateKey, publicKey;
    int reads = 0;
    int frees = 0;
    // The text the read callback returns as the decrypted payload.
    const char* answer = "plain";
};
DecryptProbe probe;
// Only its address is used, as the opaque result handle; its value is never read.
int handle;

// Copies the arguments into the probe so the test can check them after the call returns.
void* probeDecrypt(void*, const char* text, const char* privateKey, const char* publicKey) {
    ++probe.calls;
    probe.text = text;
    probe.privateKey = privateKey;
    probe.publicKey = publicKey;
    return &handle;
}
const char* probeRead(void* result) {
    ++probe.reads;
    EXPECT_EQ(result, &handle);
    return probe.answer;
}
void probeFree(void* result) {
    ++probe.frees;
    EXPECT_EQ(result, &handle);
}

// All host slots point at the test cipher, sharing one context as user data: encrypt, decrypt and
// key generation each with its user data, then read and free.
std::shared_ptr<PlatformEncrypter> testCipher(TestCipherContext& context) {
    return std::make_shared<PlatformEncrypter>(kurno_test_cipher_encrypt, &context, kurno_test_cipher_decrypt,
                                               &context, kurno_test_cipher_generate_public_key, &context,
                                               kurno_test_cipher_read_string, kurno_test_cipher_free_string);
}
TEST(EncrypterTest, RoundTripsTextOutsideAsciiAndReleasesEveryResult) {
    TestCipherContext context;
    EncrypterImpl cipher(testCipher(context));
    const std::string publicKey = cipher.generatePublicKey("42wordsofthephrase");

    EXPECT_EQ(publicKey, cipher.generatePublicKey("42wordsofthephrase"));  // the private key alone decides it
    EXPECT_NE(publicKey, cipher.generatePublicKey("43wordsofthephrase"));
    const std::string cipherText = cipher.encrypt("Zoë ✓ 😀", "42wordsofthephrase", publicKey);
    // The plaintext must not appear anywhere in the cipher text.
    EXPECT_EQ(cipherText.find("Zoë"), std::string::npos);
    EXPECT_EQ(cipher.decrypt(cipherText, "42wordsofthephrase", publicKey), "Zoë ✓ 😀");
    // A wrong key pair: the host gives no text; that is a failure, and the result is still released.
    EXPECT_THROW(
        cipher.decrypt(cipherText, "43wordsofthephrase", cipher.generatePublicKey("43wordsofthephrase")),
        PlatformEncrypter::NoResultException);
    // Every host result, the failed decrypt's included, has been freed.
    EXPECT_EQ(kurno::testing::cipher::liveResults(), 0);
}

TEST(SyncItemEncrypterTest, DecryptCallsTheHostOnceWithPayloadAndKeysThenReadsAndReleases) {
    // Resets the global probe so counts from another test do not carry over.
    probe = DecryptProbe{};
    int userData = 0;
    // Only decrypt, read and free are wired; the other slots stay null because this test never
    // reaches them.
    auto platform = std::make_shared<PlatformEncrypter>(nullptr, nullptr, probeDecrypt, &userData, nullptr,
                                                        nullptr, probeRead, probeFree);
    SyncItemEncrypterImpl encrypter(platform);

    // Only the third field, the payload, is expected to change, to the probe's answer.
    const SyncItem item("u", "password", "cipher", true);
    EXPECT_EQ(encrypter.decrypt(item, "private", "public"), SyncItem("u", "password", "plain", true));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.text, "cipher");
    EXPECT_EQ(probe.privateKey, "private");
    EXPECT_EQ(probe.publicKey, "public");
    EXPECT_EQ(probe.reads, 1);
    EXPECT_EQ(probe.frees, 1);
}

TEST(SyncItemEncrypterTest, PassesItemsUnchangedWithoutBothKeysOrWithoutPayload) {
    probe = DecryptProbe{};
    int userData = 0;
    // Both the encrypt and decrypt slots point at the probe, so a call through either would raise
    // probe.calls.
    SyncItemEncrypterImpl encrypter(std::make_shared<PlatformEncrypter>(
        probeDecrypt, &userData, probeDecrypt, &userData, nullptr, nullptr, probeRead, probeFree));
    const SyncItem item("u", "password", "payload");
    // Empty and absent keys count alike as missing; each such call returns the item untouched.
    EXPECT_EQ(encrypter.encrypt(item, "private", ""), item);
    EXPECT_EQ(encrypter.encrypt(item, std::nullopt, "public"), item);
    EXPECT_EQ(encrypter.decrypt(item, "", "public"), item);
    // An empty payload passes through even with both keys present.
    EXPECT_EQ(encrypter.encrypt(SyncItem("u", "password", "", true), "private", "public"),
              SyncItem("u", "password", "", true));
    EXPECT_EQ(probe.calls, 0);
}

}  // namespace
