#pragma once

// The fixed folders' ids as strings and a bookmark map built from a list, as the bookmark tests
// write their trees.

#include <string>
#include <vector>

#include "sync/data/entity/bookmark.h"
#include "sync/data/folder_ids.h"
#include "sync/synchronization/bookmarks/bookmarks_tree_order.h"

namespace com::kurno::sync::synchronization::impl::testing {

inline const std::string kRoot = sync::data::ROOT_FOLDER_UUID;
inline const std::string kBar = sync::data::DESKTOP_BOOKMARKS_BAR_UUID;

inline BookmarksByUuid mapOf(const std::vector<sync::data::entity::Bookmark>& bookmarks) {
    BookmarksByUuid map;
    for (const sync::data::entity::Bookmark& each : bookmarks)
        map.put(each.uuid(), each);
    return map;
}

}  // namespace com::kurno::sync::synchronization::impl::testing
