#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/platform/platform_encrypter.h"

namespace com::kurno::sync::encryption {

// Enciphers and deciphers the payload of a sync item; uuid, entity and the deleted flag travel
// in clear.
class SyncItemEncrypter : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.encryption.SyncItemEncrypter", util::Object)

    using SyncItem = data::synchronization::SyncItem;

    virtual SyncItem decrypt(const SyncItem& item, const std::optional<std::string>& privateKey,
                             const std::optional<std::string>& publicKey) = 0;
    virtual SyncItem encrypt(const SyncItem& item, const std::optional<std::string>& privateKey,
                             const std::optional<std::string>& publicKey) = 0;
};

// Ciphers the payload only when both keys are present and non-empty and the payload is not empty
// (deletions carry none); otherwise the item passes unchanged.
class SyncItemEncrypterImpl final : public SyncItemEncrypter {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.encryption.SyncItemEncrypterImpl", SyncItemEncrypter)

    explicit SyncItemEncrypterImpl(std::shared_ptr<platform::PlatformEncrypter> platformEncrypter)
        : platformEncrypter_(std::move(platformEncrypter)) {}

    SyncItem decrypt(const SyncItem& item, const std::optional<std::string>& privateKey,
                     const std::optional<std::string>& publicKey) override;
    SyncItem encrypt(const SyncItem& item, const std::optional<std::string>& privateKey,
                     const std::optional<std::string>& publicKey) override;

private:
    std::shared_ptr<platform::PlatformEncrypter> platformEncrypter_;
};

}  // namespace com::kurno::sync::encryption
