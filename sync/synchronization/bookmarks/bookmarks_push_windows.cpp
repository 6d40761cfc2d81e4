/*
 * Serves consecutive slices of the push list: the snapshot rows at the given positions, then one
 * deletion per uuid. A slice of neighbouring rows is returned as a view into the snapshot. Any
 * other slice is copied into a buffer that each call clears, so a window is valid only until the
 * next call.
 */
#include "sync/synchronization/bookmarks/bookmarks_push_windows.h"

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::synchronization::impl {

std::span<const BookmarksPushWindows::SyncItem> BookmarksPushWindows::window(size_t first, size_t count) {
    copies_.clear();
    if (count == 0) return {};
    // No copy is made when the slice is a contiguous run of snapshot rows.
    if (isRunOfTheSnapshot(first, count))
        return std::span<const SyncItem>(snapshot_).subspan(positions_[first], count);
    copies_.reserve(count);
    for (size_t index = first; index < first + count; ++index)
        copies_.push_back(itemAt(index));
    return copies_;
}

bool BookmarksPushWindows::isRunOfTheSnapshot(size_t first, size_t count) const {
    const size_t last = first + count - 1;
    // The run must end before the deletions begin. Since positions increase, equal gaps mean the
    // rows are neighbours. For example, with positions {0,1,3,4}, items 2 to 3 map to 3 and 4, a
    // gap of 1 over 1, so they form a run.
    return last < positions_.size() && positions_[last] - positions_[first] == last - first;
}

BookmarksPushWindows::SyncItem BookmarksPushWindows::itemAt(size_t index) const {
    if (index < positions_.size()) return snapshot_[positions_[index]];
    // Indices past the positions map to the deleted uuids, each with an empty payload and the
    // deleted flag set.
    return SyncItem(deletedUuids_[index - positions_.size()], sync::data::EntityTypeName::BOOKMARK, "", true);
}

}  // namespace com::kurno::sync::synchronization::impl
