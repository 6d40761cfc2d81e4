/*
 * Forwards encryption, decryption and public-key generation to the host's C functions. Before
 * calling the host, each operation checks that its function and user data are set, and that the
 * reader and releaser are set. The first unset one throws UnsetPropertyException naming it. The
 * inputs go over as NUL-terminated copies. The returned handle is read, copied through
 * sanitizeUtf8 and released; a null reading then becomes NoResultException.
 */
#include "sync/platform/platform_encrypter.h"

#include <optional>

#include "sync/data/model/text.h"

namespace com::kurno::sync::platform {
namespace {

// Serves every pointer type stored here, function or data, and the given name becomes the
// exception's message.
template <class Pointer>
void requireSet(Pointer pointer, const char* property) {
    if (pointer == nullptr) throw PlatformEncrypter::UnsetPropertyException(property);
}

}  // namespace

PlatformEncrypter::UnsetPropertyException::UnsetPropertyException(const std::string& property)
    : KurnoException("Property " + property + " is not set",
                     "com.kurno.sync.platform.PlatformEncrypter.UnsetPropertyException") {}

PlatformEncrypter::NoResultException::NoResultException(const std::string& operation)
    : KurnoException("The host cipher gave no text for " + operation,
                     "com.kurno.sync.platform.PlatformEncrypter.NoResultException") {}

PlatformEncrypter::IllegalStateException::IllegalStateException(const std::string& message)
    : KurnoException(message, "com.kurno.sync.platform.PlatformEncrypter.IllegalStateException") {}

// Throws at once, so no object built without the host's functions exists; the test checks this
// exact message.
PlatformEncrypter::PlatformEncrypter() {
    throw IllegalStateException("This constructor is not supported");
}

// Stores the pointers unchecked, so a missing one fails only the operation that needs it, when
// that operation runs.
PlatformEncrypter::PlatformEncrypter(CipherFunction encryptFunction, void* encryptUserData,
                                     CipherFunction decryptFunction, void* decryptUserData,
                                     PublicKeyFunction publicKeyFunction, void* publicKeyUserData,
                                     ReadStringFunction readString, FreeStringFunction freeString)
    : encryptCImpl_(encryptFunction),
      encryptCImplUd_(encryptUserData),
      decryptCImpl_(decryptFunction),
      decryptCImplUd_(decryptUserData),
      generatePublicKeyCImpl_(publicKeyFunction),
      generatePublicKeyCImplUd_(publicKeyUserData),
      readStringCImpl_(readString),
      freeStringCImpl_(freeString) {}

std::string PlatformEncrypter::encrypt(const std::string& text, const std::string& privateKey,
                                       const std::string& publicKey) const {
    // The names match the members, so an unset user data reads "Property encryptCImplUd is not
    // set".
    return cipher({encryptCImpl_, "encryptCImpl", encryptCImplUd_, "encryptCImplUd", "encrypt"}, text,
                  privateKey, publicKey);
}

std::string PlatformEncrypter::decrypt(const std::string& cipherText, const std::string& privateKey,
                                       const std::string& publicKey) const {
    return cipher({decryptCImpl_, "decryptCImpl", decryptCImplUd_, "decryptCImplUd", "decrypt"}, cipherText,
                  privateKey, publicKey);
}

std::string PlatformEncrypter::generatePublicKey(const std::string& privateKey) const {
    // The checks run in this order (function, user data, then reader and releaser), and the first
    // unset one is named.
    requireSet(generatePublicKeyCImpl_, "generatePublicKeyCImpl");
    requireSet(generatePublicKeyCImplUd_, "generatePublicKeyCImplUd");
    requireResultFunctions();
    // The host gets its own NUL-terminated copies, made for the call (std::string keeps the NUL).
    const std::string privateKeyCopy = privateKey;
    void* result = generatePublicKeyCImpl_(generatePublicKeyCImplUd_, privateKeyCopy.c_str());
    return readAndRelease(result, "generatePublicKey");
}

std::string PlatformEncrypter::cipher(const HostCipher& host, const std::string& text,
                                      const std::string& privateKey, const std::string& publicKey) const {
    requireSet(host.function, host.functionName);
    requireSet(host.userData, host.userDataName);
    requireResultFunctions();
    void* result = nullptr;
    {
        // The copies live only in this block, until the host's call returns, as the header's
        // contract gives them to the host only during the call.
        const std::string textCopy = text;
        const std::string privateKeyCopy = privateKey;
        const std::string publicKeyCopy = publicKey;
        result =
            host.function(host.userData, textCopy.c_str(), privateKeyCopy.c_str(), publicKeyCopy.c_str());
    }
    return readAndRelease(result, host.operation);
}

// Checked before the host is called: a result it hands over must go back to it.
void PlatformEncrypter::requireResultFunctions() const {
    requireSet(readStringCImpl_, "readStringCImpl");
    requireSet(freeStringCImpl_, "freeStringCImpl");
}

std::string PlatformEncrypter::readAndRelease(void* result, const char* operation) const {
    const char* text = readStringCImpl_(result);
    // Copied (and decoded) before the host may free what it pointed to.
    std::optional<std::string> decoded;
    // A null text leaves decoded empty, which tells a missing result apart from an empty string.
    if (text != nullptr) decoded = util::sanitizeUtf8(text);
    // The handle is released on both paths, before the throw below, so a failed read still gives
    // it back to the host.
    freeStringCImpl_(result);
    if (!decoded) throw NoResultException(operation);
    return *decoded;
}

}  // namespace com::kurno::sync::platform
