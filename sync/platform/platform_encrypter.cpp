#include "sync/platform/platform_encrypter.h"

#include "sync/data/model/text.h"

namespace com::kurno::sync::platform {
namespace {

template <class Pointer>
void requireSet(Pointer pointer, const char* property) {
    if (pointer == nullptr) throw PlatformEncrypter::UnsetPropertyException(property);
}

// Checked before the host is called: a result the library could not read or give back would
// otherwise stay in the host's hands for good.
void requireResultHandling(ReadStringFunction readString, FreeStringFunction freeString) {
    requireSet(readString, "readStringCImpl");
    requireSet(freeString, "freeStringCImpl");
}

// Gives a result back to the host once, on every way out of reading it.
class ResultRelease {
public:
    ResultRelease(void* result, FreeStringFunction freeString) : result_(result), freeString_(freeString) {}
    ~ResultRelease() { freeString_(result_); }
    ResultRelease(const ResultRelease&) = delete;
    ResultRelease& operator=(const ResultRelease&) = delete;

private:
    void* result_;
    FreeStringFunction freeString_;
};

}  // namespace

PlatformEncrypter::UnsetPropertyException::UnsetPropertyException(const std::string& property)
    : KurnoException("Property " + property + " is not set",
                     "com.kurno.sync.platform.PlatformEncrypter.UnsetPropertyException") {}

PlatformEncrypter::NoResultException::NoResultException(const std::string& operation)
    : KurnoException("The host cipher gave no text for " + operation,
                     "com.kurno.sync.platform.PlatformEncrypter.NoResultException") {}

PlatformEncrypter::IllegalStateException::IllegalStateException(const std::string& message)
    : KurnoException(message, "com.kurno.sync.platform.PlatformEncrypter.IllegalStateException") {}

PlatformEncrypter::PlatformEncrypter() {
    throw IllegalStateException("This constructor is not supported");
}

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
    return cipher({encryptCImpl_, "encryptCImpl", encryptCImplUd_, "encryptCImplUd", "encrypt"}, text,
                  privateKey, publicKey);
}

std::string PlatformEncrypter::decrypt(const std::string& cipherText, const std::string& privateKey,
                                       const std::string& publicKey) const {
    return cipher({decryptCImpl_, "decryptCImpl", decryptCImplUd_, "decryptCImplUd", "decrypt"}, cipherText,
                  privateKey, publicKey);
}

std::string PlatformEncrypter::generatePublicKey(const std::string& privateKey) const {
    requireSet(generatePublicKeyCImpl_, "generatePublicKeyCImpl");
    requireSet(generatePublicKeyCImplUd_, "generatePublicKeyCImplUd");
    requireResultHandling(readStringCImpl_, freeStringCImpl_);
    // The host gets its own NUL-terminated copies, made for the call (std::string keeps the NUL).
    const std::string privateKeyCopy = privateKey;
    void* result = generatePublicKeyCImpl_(generatePublicKeyCImplUd_, privateKeyCopy.c_str());
    return readAndRelease(result, "generatePublicKey");
}

std::string PlatformEncrypter::cipher(const HostCipher& host, const std::string& text,
                                      const std::string& privateKey, const std::string& publicKey) const {
    requireSet(host.function, host.functionName);
    requireSet(host.userData, host.userDataName);
    requireResultHandling(readStringCImpl_, freeStringCImpl_);
    void* result = nullptr;
    {
        const std::string textCopy = text;
        const std::string privateKeyCopy = privateKey;
        const std::string publicKeyCopy = publicKey;
        result =
            host.function(host.userData, textCopy.c_str(), privateKeyCopy.c_str(), publicKeyCopy.c_str());
    }
    return readAndRelease(result, host.operation);
}

std::string PlatformEncrypter::readAndRelease(void* result, const char* operation) const {
    const ResultRelease release(result, freeStringCImpl_);
    const char* text = readStringCImpl_(result);
    if (text == nullptr) throw NoResultException(operation);
    // The copy (decoded) is made before the release runs and the host frees what text points to.
    return util::sanitizeUtf8(text);
}

}  // namespace com::kurno::sync::platform
