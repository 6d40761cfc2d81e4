#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::bookmarks {

// Row of table SynchedBookmarkEntity: one bookmark item of the last synchronized server state.
class SynchedBookmarkEntity final : public StoredRow<SynchedBookmarkEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.bookmarks.SynchedBookmarkEntity";

    SynchedBookmarkEntity(std::string uuid, std::string payload, bool isDeleted)
        : uuid_(std::move(uuid)), payload_(std::move(payload)), isDeleted_(isDeleted) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &SynchedBookmarkEntity::uuid_),
                          field("payload", &SynchedBookmarkEntity::payload_, {.masked = true}),
                          field("isDeleted", &SynchedBookmarkEntity::isDeleted_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }

private:
    std::string uuid_;
    std::string payload_;
    bool isDeleted_;
};

}  // namespace com::kurno::sync::store::bookmarks
