#pragma once

#include <string_view>

#include "sync/store/payload_row.h"

namespace com::kurno::sync::store::bookmarks {

// Row of table SynchedBookmarkEntity: one bookmark item of the last synchronized server state.
class SynchedBookmarkEntity final : public PayloadRow<SynchedBookmarkEntity> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.bookmarks.SynchedBookmarkEntity";

    using PayloadRow::PayloadRow;
};

}  // namespace com::kurno::sync::store::bookmarks
