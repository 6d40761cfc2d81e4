/*
 * Passes a sync item's payload through the platform encrypter in either direction, with one shared
 * rule for when the item is returned as it is.
 */
#include "sync/encryption/sync_item_encrypter.h"

namespace com::kurno::sync::encryption {
namespace {

bool shouldCipher(const data::synchronization::SyncItem& item, const std::optional<std::string>& privateKey,
                  const std::optional<std::string>& publicKey) {
    // An absent key and an empty key are treated alike; the dereferences in decrypt and encrypt
    // rely on this check having passed.
    return privateKey && !privateKey->empty() && publicKey && !publicKey->empty() && !item.payload().empty();
}

}  // namespace

SyncItemEncrypter::SyncItem SyncItemEncrypterImpl::decrypt(const SyncItem& item,
                                                           const std::optional<std::string>& privateKey,
                                                           const std::optional<std::string>& publicKey) {
    if (!shouldCipher(item, privateKey, publicKey)) return item;
    // The keys go to the platform private first, then public, in the same order for both
    // directions.
    return item.withPayload(platformEncrypter_->decrypt(item.payload(), *privateKey, *publicKey));
}

SyncItemEncrypter::SyncItem SyncItemEncrypterImpl::encrypt(const SyncItem& item,
                                                           const std::optional<std::string>& privateKey,
                                                           const std::optional<std::string>& publicKey) {
    if (!shouldCipher(item, privateKey, publicKey)) return item;
    return item.withPayload(platformEncrypter_->encrypt(item.payload(), *privateKey, *publicKey));
}

}  // namespace com::kurno::sync::encryption
