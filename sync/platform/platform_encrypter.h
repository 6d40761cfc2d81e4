#pragma once

#include <string>

#include "sync/data/model/exception.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::platform {

// The host's cipher functions, as the host hands them over. Texts are NUL-terminated UTF-8 and
// are the host's only during the call; a result is the host's handle, read with the reader and
// then given back to the releaser.
extern "C" {
typedef void* (*CipherFunction)(void* userData, const char* text, const char* privateKey,
                                const char* publicKey);
typedef void* (*PublicKeyFunction)(void* userData, const char* privateKey);
typedef const char* (*ReadStringFunction)(void* result);
typedef void (*FreeStringFunction)(void* result);
}

// The bridge to the host's cipher: the library has none of its own. Any pointer may be null; an
// operation that needs one that is not set fails before the host is called.
class PlatformEncrypter : public util::Object {
public:
    // A host pointer that an operation needs is not set.
    class UnsetPropertyException : public util::KurnoException {
    public:
        explicit UnsetPropertyException(const std::string& property);
    };
    // The host's reader gave no text for a result.
    class NoResultException : public util::KurnoException {
    public:
        explicit NoResultException(const std::string& operation);
    };
    class IllegalStateException : public util::KurnoException {
    public:
        explicit IllegalStateException(const std::string& message);
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.platform.PlatformEncrypter", util::Object)

    // Not usable: the bridge is nothing without the host's functions.
    PlatformEncrypter();
    PlatformEncrypter(CipherFunction encryptCImpl, void* encryptCImplUd, CipherFunction decryptCImpl,
                      void* decryptCImplUd, PublicKeyFunction generatePublicKeyCImpl,
                      void* generatePublicKeyCImplUd, ReadStringFunction readStringCImpl,
                      FreeStringFunction freeStringCImpl);

    std::string encrypt(const std::string& text, const std::string& privateKey,
                        const std::string& publicKey) const;
    std::string decrypt(const std::string& cipherText, const std::string& privateKey,
                        const std::string& publicKey) const;
    std::string generatePublicKey(const std::string& privateKey) const;

    CipherFunction encryptCImpl() const { return encryptCImpl_; }
    void* encryptCImplUd() const { return encryptCImplUd_; }
    CipherFunction decryptCImpl() const { return decryptCImpl_; }
    void* decryptCImplUd() const { return decryptCImplUd_; }
    PublicKeyFunction generatePublicKeyCImpl() const { return generatePublicKeyCImpl_; }
    void* generatePublicKeyCImplUd() const { return generatePublicKeyCImplUd_; }
    ReadStringFunction readStringCImpl() const { return readStringCImpl_; }
    FreeStringFunction freeStringCImpl() const { return freeStringCImpl_; }

private:
    // One of the two cipher functions with its user data, and the names an error gives them.
    struct HostCipher {
        CipherFunction function;
        const char* functionName;
        void* userData;
        const char* userDataName;
        const char* operation;
    };

    std::string cipher(const HostCipher& host, const std::string& text, const std::string& privateKey,
                       const std::string& publicKey) const;
    void requireResultFunctions() const;
    std::string readAndRelease(void* result, const char* operation) const;

    CipherFunction encryptCImpl_ = nullptr;
    void* encryptCImplUd_ = nullptr;
    CipherFunction decryptCImpl_ = nullptr;
    void* decryptCImplUd_ = nullptr;
    PublicKeyFunction generatePublicKeyCImpl_ = nullptr;
    void* generatePublicKeyCImplUd_ = nullptr;
    ReadStringFunction readStringCImpl_ = nullptr;
    FreeStringFunction freeStringCImpl_ = nullptr;
};

}  // namespace com::kurno::sync::platform
