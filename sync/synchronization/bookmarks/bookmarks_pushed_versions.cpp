#include "sync/synchronization/bookmarks/bookmarks_pushed_versions.h"

#include <utility>
#include <vector>

#include "sync/data/adapter/sync_item_actions.h"

namespace com::kurno::sync::synchronization::impl {

template <class F>
bool BookmarksPushedVersions::anyVersionOf(const std::string& uuid, F f) const {
    const auto last = lastPlaceByUuid_.find(uuid);
    if (last == lastPlaceByUuid_.end()) return false;
    for (size_t place = last->second; place != kNone; place = earlierPlace_[place]) {
        if (f(stored_[place])) return true;
    }
    return false;
}

void BookmarksPushedVersions::read() {
    keepFirst(0);
    countBeforeLastWindow_.reset();
    std::vector<std::vector<SyncItem>> parts = sdkSettings_->bookmarkVersionsPushedParts();
    for (std::vector<SyncItem>& part : parts) {
        for (SyncItem& version : part)
            append(std::move(version));
    }
}

// Compared as bookmarks, not as texts: the version pulled back is read from the server's reply.
bool BookmarksPushedVersions::isOwnPush(const Bookmark& bookmark) const {
    return anyVersionOf(bookmark.uuid(), [&](const SyncItem& sent) {
        const auto action = sync::data::adapter::toBookmarkSyncAction(sent);
        return action.item() && *action.item() == bookmark;
    });
}

bool BookmarksPushedVersions::isNoNewerThanOwnPush(const Bookmark& bookmark) const {
    return anyVersionOf(bookmark.uuid(), [&](const SyncItem& sent) {
        const auto action = sync::data::adapter::toBookmarkSyncAction(sent);
        return action.item() && bookmark.updatedAtMs() <= action.item()->updatedAtMs();
    });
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
        lastWindowPart_ =
            sdkSettings_->addBookmarkVersionsPushedPart({stored_.begin() + before, stored_.end()});
    } catch (...) {
        keepFirst(before);
        throw;
    }
}

void BookmarksPushedVersions::withdrawLastWindow() {
    if (!countBeforeLastWindow_) return;
    const size_t before = *countBeforeLastWindow_;
    countBeforeLastWindow_.reset();
    if (before == stored_.size()) return;
    sdkSettings_->removeBookmarkVersionsPushedPart(lastWindowPart_);
    keepFirst(before);
}

// Every part the store holds goes, also one this run did not read: none outlives a completed run
// to join the record of a later one.
void BookmarksPushedVersions::forget() {
    countBeforeLastWindow_.reset();
    sdkSettings_->removeBookmarkVersionsPushed();
    keepFirst(0);
}

bool BookmarksPushedVersions::holds(const SyncItem& version) const {
    return anyVersionOf(version.uuid(),
                        [&](const SyncItem& stored) { return stored.payload() == version.payload(); });
}

void BookmarksPushedVersions::append(SyncItem version) {
    const auto [last, first] = lastPlaceByUuid_.try_emplace(version.uuid(), stored_.size());
    earlierPlace_.push_back(first ? kNone : std::exchange(last->second, stored_.size()));
    stored_.push_back(std::move(version));
}

// The last versions stored are the last of their uuids' chains.
void BookmarksPushedVersions::keepFirst(size_t count) {
    if (count == 0) {
        stored_.clear();
        earlierPlace_.clear();
        lastPlaceByUuid_.clear();
        return;
    }
    while (stored_.size() > count) {
        const auto last = lastPlaceByUuid_.find(stored_.back().uuid());
        if (earlierPlace_.back() == kNone) {
            lastPlaceByUuid_.erase(last);
        } else {
            last->second = earlierPlace_.back();
        }
        earlierPlace_.pop_back();
        stored_.pop_back();
    }
}

}  // namespace com::kurno::sync::synchronization::impl
