/*
 * Builds a platform encrypter from host C function pointers and forwards encrypt, decrypt and
 * public-key calls on a handle to it. The two cipher functions and the key generator each come
 * with their own user-data pointer. The read-string and free-string functions come without one.
 */
#include "sync/capi/platform/encrypter_bindings.h"

#include <memory>

#include "sync/platform/platform_encrypter.h"

namespace com::kurno::sync::capi {
namespace {

using platform::PlatformEncrypter;

// A host function pointer crosses as void*; it is called only through its declared type.
template <class Function>
Function hostFunction(void* pointer) {
    // The cast only reinterprets the pointer. A call through it is defined only if the host made
    // it from a function of exactly this type.
    return reinterpret_cast<Function>(pointer);
}

}  // namespace

ObjectRef newPlatformEncrypter(void* encryptCImpl, void* encryptCImplUd, void* decryptCImpl,
                               void* decryptCImplUd, void* generatePublicKeyCImpl,
                               void* generatePublicKeyCImplUd, void* readStringCImpl, void* freeStringCImpl) {
    // Each function pointer is passed just before its user data, so this order must match the
    // constructor's whenever parameters are added or moved.
    return std::make_shared<const PlatformEncrypter>(
        hostFunction<platform::CipherFunction>(encryptCImpl), encryptCImplUd,
        hostFunction<platform::CipherFunction>(decryptCImpl), decryptCImplUd,
        hostFunction<platform::PublicKeyFunction>(generatePublicKeyCImpl), generatePublicKeyCImplUd,
        hostFunction<platform::ReadStringFunction>(readStringCImpl),
        hostFunction<platform::FreeStringFunction>(freeStringCImpl));
}

std::string encryptedBy(const ObjectRef& self, const std::string& text, const std::string& privateKey,
                        const std::string& publicKey) {
    // The text and both keys pass through to the encrypter unchanged, and its answer is returned
    // as it stands.
    return as<PlatformEncrypter>(self)->encrypt(text, privateKey, publicKey);
}

std::string decryptedBy(const ObjectRef& self, const std::string& text, const std::string& privateKey,
                        const std::string& publicKey) {
    return as<PlatformEncrypter>(self)->decrypt(text, privateKey, publicKey);
}

std::string publicKeyGeneratedBy(const ObjectRef& self, const std::string& privateKey) {
    return as<PlatformEncrypter>(self)->generatePublicKey(privateKey);
}

}  // namespace com::kurno::sync::capi
