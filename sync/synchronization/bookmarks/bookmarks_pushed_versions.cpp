#include "sync/synchronization/bookmarks/bookmarks_pushed_versions.h"

#include <vector>

#include "sync/data/adapter/sync_item_actions.h"

namespace com::kurno::sync::synchronization::impl {

void BookmarksPushedVersions::read() {
    keepFirst(0);
    countBeforeLastWindow_.reset();
    const auto parts = sdkSettings_->bookmarkVersionsPushedParts();
    storedParts_ = parts.size();
    for (const std::vector<SyncItem>& part : parts) {
        for (const SyncItem& version : part)
            append(version);
    }
}

// Compared as bookmarks, not as texts: the version pulled back is read from the server's reply.
bool BookmarksPushedVersions::isOwnPush(const Bookmark& bookmark) const {
    const auto places = placesByUuid_.find(bookmark.uuid());
    if (places == placesByUuid_.end()) return false;
    for (const size_t place : places->second) {
        const auto action = sync::data::adapter::toBookmarkSyncAction(stored_[place]);
        if (action.item() && *action.item() == bookmark) return true;
    }
    return false;
}

// A window that adds versions stores them as a part of their own: what earlier windows stored is
// not written again.
void BookmarksPushedVersions::rememberBeforePush(std::span<const SyncItem> window,
                                                 const std::unordered_set<std::string>& uuids) {
    const size_t before = stored_.size();
    countBeforeLastWindow_ = before;
    for (const SyncItem& item : window) {
        if (item.isDeleted() || !uuids.contains(item.uuid()) || holds(item)) continue;
        append(item);
    }
    if (stored_.size() == before) return;
    try {
        sdkSettings_->setBookmarkVersionsPushedPart(storedParts_, {stored_.begin() + before, stored_.end()});
    } catch (...) {
        keepFirst(before);
        throw;
    }
    ++storedParts_;
}

void BookmarksPushedVersions::withdrawLastWindow() {
    if (!countBeforeLastWindow_) return;
    const size_t before = *countBeforeLastWindow_;
    countBeforeLastWindow_.reset();
    if (before == stored_.size()) return;
    sdkSettings_->setBookmarkVersionsPushedPart(storedParts_ - 1, {});
    --storedParts_;
    keepFirst(before);
}

void BookmarksPushedVersions::forget() {
    countBeforeLastWindow_.reset();
    if (storedParts_ == 0) return;
    sdkSettings_->removeBookmarkVersionsPushed(storedParts_);
    storedParts_ = 0;
    keepFirst(0);
}

bool BookmarksPushedVersions::holds(const SyncItem& version) const {
    const auto places = placesByUuid_.find(version.uuid());
    if (places == placesByUuid_.end()) return false;
    for (const size_t place : places->second) {
        if (stored_[place].payload() == version.payload()) return true;
    }
    return false;
}

void BookmarksPushedVersions::append(const SyncItem& version) {
    placesByUuid_[version.uuid()].push_back(stored_.size());
    stored_.push_back(version);
}

// A uuid's places grow with the list, so those past the count are the last of each.
void BookmarksPushedVersions::keepFirst(size_t count) {
    while (stored_.size() > count) {
        const auto places = placesByUuid_.find(stored_.back().uuid());
        places->second.pop_back();
        if (places->second.empty()) placesByUuid_.erase(places);
        stored_.pop_back();
    }
}

}  // namespace com::kurno::sync::synchronization::impl
