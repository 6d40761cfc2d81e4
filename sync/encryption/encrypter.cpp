/*
 * Defines the runtime type records of Encrypter and EncrypterImpl, each naming its parent type.
 */
#include "sync/encryption/encrypter.h"

namespace com::kurno::sync::encryption {

const util::TypeInfo& Encrypter::staticType() {
    // Built on first call with thread-safe static initialization, then reused.
    static const util::TypeInfo type{"com.kurno.sync.encryption.Encrypter", {&Object::staticType()}};
    return type;
}

const util::TypeInfo& EncrypterImpl::staticType() {
    static const util::TypeInfo type{"com.kurno.sync.encryption.EncrypterImpl", {&Encrypter::staticType()}};
    return type;
}

}  // namespace com::kurno::sync::encryption
