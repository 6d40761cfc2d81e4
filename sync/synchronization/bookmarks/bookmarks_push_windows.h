#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::synchronization::impl {

// The items a bookmark run pushes, made a window at a time from the new snapshot they belong to:
// the snapshot's items at the given positions, in that order, then a deletion for each uuid.
// A window of snapshot items that stand next to each other is the snapshot's own span; any
// other window is copied, so that no more than one window's copies are ever held.
class BookmarksPushWindows {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    // The three lists must outlive the windows.
    BookmarksPushWindows(const std::vector<SyncItem>& snapshot, const std::vector<size_t>& positions,
                         const std::vector<std::string>& deletedUuids)
        : snapshot_(snapshot), positions_(positions), deletedUuids_(deletedUuids) {}

    size_t size() const { return positions_.size() + deletedUuids_.size(); }
    // Items first to first + count - 1; valid until the next window is asked for.
    std::span<const SyncItem> window(size_t first, size_t count);

private:
    bool isRunOfTheSnapshot(size_t first, size_t count) const;
    SyncItem itemAt(size_t index) const;

    const std::vector<SyncItem>& snapshot_;
    const std::vector<size_t>& positions_;
    const std::vector<std::string>& deletedUuids_;
    std::vector<SyncItem> copies_;
};

}  // namespace com::kurno::sync::synchronization::impl
