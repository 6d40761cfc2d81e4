#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::bookmarks {

// Row of table DeletedBookmarkEntity: a bookmark deleted locally whose deletion has not reached the server yet.
class DeletedBookmarkEntity final : public StoredRow<DeletedBookmarkEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.bookmarks.DeletedBookmarkEntity";

    explicit DeletedBookmarkEntity(std::string uuid) : uuid_(std::move(uuid)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &DeletedBookmarkEntity::uuid_)};
    }

    const std::string& uuid() const { return uuid_; }

private:
    std::string uuid_;
};

}  // namespace com::kurno::sync::store::bookmarks
