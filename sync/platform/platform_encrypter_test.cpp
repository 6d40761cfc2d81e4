/*
 * Checks the bridge against the test cipher. The default constructor throws IllegalStateException.
 * A missing decrypt user data fails only decrypt, before the host is called. The other operations
 * still run, and every result handle is released.
 */
#include "sync/platform/platform_encrypter.h"

#include <gtest/gtest.h>

#include "testing/cipher/test_cipher.h"

namespace {

using com::kurno::sync::platform::PlatformEncrypter;
using kurno::testing::cipher::TestCipherContext;

TEST(PlatformEncrypterTest, TheConstructorWithoutFunctionsIsNotSupported) {
    try {
        PlatformEncrypter unusable;
        FAIL();
    } catch (const PlatformEncrypter::IllegalStateException& error) {
        EXPECT_STREQ(error.what(), "This constructor is not supported");
    }
}

TEST(PlatformEncrypterTest, AnUnsetUserDataFailsOnlyItsOperationWithoutCallingTheHost) {
    TestCipherContext context;
    // decryptCImplUd is the only null pointer passed here.
    const PlatformEncrypter encrypter(kurno_test_cipher_encrypt, &context, kurno_test_cipher_decrypt, nullptr,
                                      kurno_test_cipher_generate_public_key, &context,
                                      kurno_test_cipher_read_string, kurno_test_cipher_free_string);
    try {
        encrypter.decrypt("x", "private", "public");
        FAIL();
    } catch (const PlatformEncrypter::UnsetPropertyException& error) {
        EXPECT_NE(std::string(error.what()).find("decryptCImplUd"), std::string::npos);
    }
    // The host's decrypt never ran, because the user-data check threw first.
    EXPECT_EQ(context.decryptCalls, 0);
    // The other operations still work.
    const std::string publicKey = encrypter.generatePublicKey("private");
    EXPECT_FALSE(encrypter.encrypt("ok", "private", publicKey).empty());
    // No live results remain, so each handle the host returned went back through freeStringCImpl.
    EXPECT_EQ(kurno::testing::cipher::liveResults(), 0);
}

}  // namespace
