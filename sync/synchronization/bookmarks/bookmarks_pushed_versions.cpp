#include "sync/synchronization/bookmarks/bookmarks_pushed_versions.h"

#include <algorithm>

#include "sync/data/adapter/sync_item_actions.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using sync::data::synchronization::SyncItem;

bool sameVersion(const SyncItem& left, const SyncItem& right) {
    return left.uuid() == right.uuid() && left.payload() == right.payload();
}

}  // namespace

void BookmarksPushedVersions::read() {
    stored_ = sdkSettings_->bookmarkVersionsPushed();
    beforeLastWindow_.reset();
}

// Compared as bookmarks, not as texts: the version pulled back is read from the server's reply.
bool BookmarksPushedVersions::isOwnPush(const Bookmark& bookmark) const {
    return std::ranges::any_of(stored_, [&](const SyncItem& sent) {
        if (sent.uuid() != bookmark.uuid()) return false;
        const auto action = sync::data::adapter::toBookmarkSyncAction(sent);
        return action.item() && *action.item() == bookmark;
    });
}

void BookmarksPushedVersions::rememberBeforePush(std::span<const SyncItem> window,
                                                 const std::unordered_set<std::string>& uuids) {
    std::vector<SyncItem> all = stored_;
    for (const SyncItem& item : window) {
        if (item.isDeleted() || !uuids.contains(item.uuid())) continue;
        const auto isThisOne = [&](const SyncItem& each) { return sameVersion(each, item); };
        if (std::ranges::none_of(all, isThisOne)) all.push_back(item);
    }
    beforeLastWindow_ = stored_;
    if (all.size() == stored_.size()) return;
    sdkSettings_->setBookmarkVersionsPushed(all);
    stored_ = std::move(all);
}

void BookmarksPushedVersions::withdrawLastWindow() {
    if (!beforeLastWindow_) return;
    if (beforeLastWindow_->size() != stored_.size())
        sdkSettings_->setBookmarkVersionsPushed(*beforeLastWindow_);
    stored_ = std::move(*beforeLastWindow_);
    beforeLastWindow_.reset();
}

void BookmarksPushedVersions::forget() {
    beforeLastWindow_.reset();
    if (stored_.empty()) return;
    sdkSettings_->setBookmarkVersionsPushed({});
    stored_.clear();
}

}  // namespace com::kurno::sync::synchronization::impl
