#pragma once

#include <string>

#include "sync/capi/frame/entry_frame.h"

namespace com::kurno::sync::capi {

// The bridge to the host's cipher as the table offers it. The host's pointers are taken as they
// come, NULL too: an operation that needs a missing one fails when it is called.
ObjectRef newPlatformEncrypter(void* encryptCImpl, void* encryptCImplUd, void* decryptCImpl,
                               void* decryptCImplUd, void* generatePublicKeyCImpl,
                               void* generatePublicKeyCImplUd, void* readStringCImpl, void* freeStringCImpl);

std::string encryptedBy(const ObjectRef& self, const std::string& text, const std::string& privateKey,
                        const std::string& publicKey);
std::string decryptedBy(const ObjectRef& self, const std::string& text, const std::string& privateKey,
                        const std::string& publicKey);
std::string publicKeyGeneratedBy(const ObjectRef& self, const std::string& privateKey);

}  // namespace com::kurno::sync::capi
