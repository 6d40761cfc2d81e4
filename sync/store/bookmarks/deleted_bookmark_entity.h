#pragma once

#include <string_view>

#include "sync/store/uuid_row.h"

namespace com::kurno::sync::store::bookmarks {

// Row of table DeletedBookmarkEntity: a bookmark deleted locally whose deletion has not reached the server
// yet.
class DeletedBookmarkEntity final : public UuidRow<DeletedBookmarkEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.bookmarks.DeletedBookmarkEntity";

    using UuidRow::UuidRow;
};

}  // namespace com::kurno::sync::store::bookmarks
