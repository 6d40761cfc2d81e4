#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::passwords {

// Row of table SynchedPasswordEntity: one password item of the last synchronized server state.
class SynchedPasswordEntity final : public StoredRow<SynchedPasswordEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.passwords.SynchedPasswordEntity";

    SynchedPasswordEntity(std::string uuid, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)), payload_(std::move(payload)), isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &SynchedPasswordEntity::uuid_),
                          field("payload", &SynchedPasswordEntity::payload_, {.masked = true}),
                          field("isDeleted", &SynchedPasswordEntity::isDeleted_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }

private:
    std::string uuid_;
    std::string payload_;
    bool isDeleted_;
};

}  // namespace com::kurno::sync::store::passwords
