#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::passwords {

// Row of table DeletedPasswordEntity: a password deleted locally whose deletion has not reached the server yet.
class DeletedPasswordEntity final : public StoredRow<DeletedPasswordEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.passwords.DeletedPasswordEntity";

    explicit DeletedPasswordEntity(std::string uuid) : uuid_(std::move(uuid)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &DeletedPasswordEntity::uuid_)};
    }

    const std::string& uuid() const { return uuid_; }

private:
    std::string uuid_;
};

}  // namespace com::kurno::sync::store::passwords
