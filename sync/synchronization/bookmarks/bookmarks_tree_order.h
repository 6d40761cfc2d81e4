#pragma once

#include <string>
#include <vector>

#include "sync/data/entity/bookmark.h"
#include "sync/data/model/exception.h"
#include "sync/synchronization/bookmarks/bookmarks_by_uuid.h"

namespace com::kurno::sync::synchronization::impl {

// One side's bookmarks do not form a tree the merge can take.
class BookmarksTreeStateException : public util::KurnoException {
public:
    explicit BookmarksTreeStateException(const std::string& message)
        : KurnoException(message, "com.kurno.sync.synchronization.impl.BookmarksTreeStateException") {}
};

// The bookmarks of one side in the order the merge library takes them: the folders whose chain
// of parents ends at the top, parents before children, siblings by uuid in UTF-16 order; then
// the other bookmarks in map order. Folders below a missing parent or on a cycle are dropped.
// Fails with BookmarksTreeStateException when there are bookmarks but no such folder, or when
// a bookmark's parent is not one of them (the message masks the bookmark: it reaches the log).
std::vector<sync::data::entity::Bookmark> getSortedValues(const BookmarksByUuid& bookmarks);
// The same order, pointing into the map instead of copying.
std::vector<const sync::data::entity::Bookmark*> getSortedRefs(const BookmarksByUuid& bookmarks);

// Whether a comes before b when both are read as UTF-16 code units.
bool utf16Less(std::string_view a, std::string_view b);

}  // namespace com::kurno::sync::synchronization::impl
