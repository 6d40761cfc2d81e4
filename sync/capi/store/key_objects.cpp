/*
 * Compares and hashes crypt results. A success equals another only when both hold the very same
 * byte array object, not merely equal bytes, and it hashes from that pointer. Errors compare by
 * their code.
 */
#include "sync/capi/store/key_objects.h"

namespace com::kurno::sync::capi {

bool CryptSuccessObject::equals(const Object& other) const {
    const auto* success = dynamic_cast<const CryptSuccessObject*>(&other);
    return success != nullptr && success->data_ == data_;
}

int32_t CryptSuccessObject::hashCode() const {
    return util::identityHash(data_.get());
}

bool CryptErrorObject::equals(const Object& other) const {
    const auto* error = dynamic_cast<const CryptErrorObject*>(&other);
    return error != nullptr && error->code_ == code_;
}

}  // namespace com::kurno::sync::capi
