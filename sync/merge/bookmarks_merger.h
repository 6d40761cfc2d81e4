#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/data/entity/bookmark.h"
#include "sync/data/model/object.h"
#include "sync/merge/bookmarks_merge_result.h"
#include "sync/merge/dogear_binding.h"
#include "sync/merge/merge_result_reader.h"

namespace com::kurno::sync::merge {

// Merges the host's bookmark tree with the server's through the bookmark merge library.
// Holds no state: the merge being built lives in the library between its init and merge calls,
// so every merge holds the process-wide merge session lock from init until the library's result
// is released.
class BookmarksMerger final : public util::Object {
public:
    BookmarksMerger();
    // For tests: a library of their own.
    explicit BookmarksMerger(const ::dogear::Functions& library);

    KURNO_OBJECT_TYPE("com.kurno.sync.merge.BookmarksMerger", util::Object)

    // Each tree lists every folder before the items inside it. An item changed after
    // lastSyncTimeMs counts as changed since the last sync. Fails with NullValueException for a
    // non-root item without a parent folder and for a result the library left incomplete.
    std::shared_ptr<BookmarksMergeResult> mergeBookmarks(
        const std::vector<data::entity::Bookmark>& localBookmarks,
        const std::vector<std::string>& localDeletions,
        const std::vector<data::entity::Bookmark>& remoteBookmarks,
        const std::vector<std::string>& remoteDeletions, int64_t lastSyncTimeMs) const;
    // As above, except that an item one side deleted counts as changed on the other side only
    // when it changed after seenUntilMs as well. The host had seen every server version older
    // than that before it deleted an item, so its deletion wins over them; and a host version
    // older than that, of an item the server deleted, was already on the host when a run cut
    // short began (most often received in that very run): it is no change of the host's own
    // that would bring the item back.
    // A server item listed in unseenRemoteUuids counts as changed whatever its time: the host
    // never had it, so an old time only says when another device made it, not that this host saw
    // it. Items either side deleted keep the rule above.
    // A host item listed in receivedLocalUuids holds a version the server itself held: it counts
    // as unchanged on the host whatever its time, for the host received it rather than made it.
    // A server item listed in unchangedRemoteUuids is the very version the last sync left on the
    // server (most often this host's own push), or of an item the host deleted since, a version no
    // newer than that one: it counts as unchanged on the server whatever its time, so that a host
    // change made since, a deletion included, is not lost to it.
    std::shared_ptr<BookmarksMergeResult> mergeBookmarks(
        const std::vector<data::entity::Bookmark>& localBookmarks,
        const std::vector<std::string>& localDeletions,
        const std::vector<data::entity::Bookmark>& remoteBookmarks,
        const std::vector<std::string>& remoteDeletions, int64_t lastSyncTimeMs, int64_t seenUntilMs,
        const std::unordered_set<std::string>& unseenRemoteUuids = {},
        const std::unordered_set<std::string>& receivedLocalUuids = {},
        const std::unordered_set<std::string>& unchangedRemoteUuids = {}) const;
    // The first merge above over bookmarks that the caller holds elsewhere (the C table's lists of
    // shared records), read where they are instead of copied into a vector first.
    using BookmarkRefs = std::span<const data::entity::Bookmark* const>;
    std::shared_ptr<BookmarksMergeResult> mergeBookmarksInPlace(
        BookmarkRefs localBookmarks, const std::vector<std::string>& localDeletions,
        BookmarkRefs remoteBookmarks, const std::vector<std::string>& remoteDeletions,
        int64_t lastSyncTimeMs) const;

    // The second merge above over bookmarks held elsewhere, walked instead of read: beforeWalk and visitor
    // get what walkMergeResult hands out, while the library still holds its result (and the merge session
    // lock is held), so that no merged tree is ever held whole.
    void mergeBookmarksWalking(BookmarkRefs localBookmarks, const std::vector<std::string>& localDeletions,
                               BookmarkRefs remoteBookmarks, const std::vector<std::string>& remoteDeletions,
                               int64_t lastSyncTimeMs, int64_t seenUntilMs,
                               const std::unordered_set<std::string>& unseenRemoteUuids,
                               const std::unordered_set<std::string>& receivedLocalUuids,
                               const std::unordered_set<std::string>& unchangedRemoteUuids,
                               const BeforeMergeWalk& beforeWalk, const MergedNode::Visitor& visitor) const;

private:
    template <class Bookmarks>
    void addTrees(const Bookmarks& localBookmarks, const std::vector<std::string>& localDeletions,
                  const Bookmarks& remoteBookmarks, const std::vector<std::string>& remoteDeletions,
                  int64_t lastSyncTimeMs, int64_t seenUntilMs,
                  const std::unordered_set<std::string>& unseenRemoteUuids,
                  const std::unordered_set<std::string>& receivedLocalUuids,
                  const std::unordered_set<std::string>& unchangedRemoteUuids) const;
    // Merges both trees and answers what read makes of the library's result, which read gets while
    // the library still holds it (and the merge session lock is held).
    template <class Bookmarks, class Read>
    auto mergeTrees(const Bookmarks& localBookmarks, const std::vector<std::string>& localDeletions,
                    const Bookmarks& remoteBookmarks, const std::vector<std::string>& remoteDeletions,
                    int64_t lastSyncTimeMs, int64_t seenUntilMs,
                    const std::unordered_set<std::string>& unseenRemoteUuids,
                    const std::unordered_set<std::string>& receivedLocalUuids,
                    const std::unordered_set<std::string>& unchangedRemoteUuids, const Read& read) const;
    void addBookmark(::dogear::Destination destination, const data::entity::Bookmark& bookmark,
                     int64_t mergeTimeMs, int64_t changedAfterMs) const;

    const ::dogear::Functions& library_;
};

}  // namespace com::kurno::sync::merge
