/*
 * Feeds the host's and the server's bookmark trees into the bookmark merge library and reads back
 * its result. Every public entry point ends in mergeTrees. It takes the merge session lock and has
 * addTrees start the library's merge, add each item through addBookmark, then add both deletion
 * lists. LibraryResult then runs the merge, and a reader gets its result. For each item, addTrees
 * picks a time threshold from the id sets, and addBookmark turns it into the library's needs-merge
 * flag, along with the item's age at one shared merge time.
 */
#include "sync/merge/bookmarks_merger.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "sync/data/folder_ids.h"
#include "sync/merge/merge_result_reader.h"
#include "sync/merge/merge_session_lock.h"
#include "sync/merge/null_value_exception.h"
#include "sync/platform/time.h"

namespace com::kurno::sync::merge {
namespace {

using data::entity::Bookmark;

// The library's menu folder guid; addBookmark files the bookmarks root under it.
constexpr const char* kMenuGuid = "menu________";

// The library owns what the result points to; it gets it back whatever happens to the copy.
class LibraryResult {
public:
    // Building this runs the library's merge, so it may be made only after addTrees has fed the
    // library everything.
    explicit LibraryResult(const ::dogear::Functions& library)
        : library_(library), result_(library.merge()) {}
    // The result is freed here even when the reader throws.
    ~LibraryResult() { library_.freeMergeResult(&result_); }
    LibraryResult(const LibraryResult&) = delete;
    LibraryResult& operator=(const LibraryResult&) = delete;

    const ::dogear::MergeResult& get() const { return result_; }

private:
    const ::dogear::Functions& library_;
    ::dogear::MergeResult result_;
};

// Times come from outside; their difference wraps instead of overflowing.
int64_t ageOf(const Bookmark& bookmark, int64_t mergeTimeMs) {
    // For a merge at 1000 and an update at 400 the age is 600. An update at 1500 gives -500, with
    // no signed overflow for extreme inputs.
    return static_cast<int64_t>(static_cast<uint64_t>(mergeTimeMs) -
                                static_cast<uint64_t>(bookmark.updatedAtMs()));
}

// The two overloads let addTrees walk a vector of records and a span of pointers with the same
// loop.
const Bookmark& bookmarkOf(const Bookmark& bookmark) {
    return bookmark;
}

// Dereferences without a check, so every pointer in a BookmarkRefs span must be set.
const Bookmark& bookmarkOf(const Bookmark* bookmark) {
    return *bookmark;
}

}  // namespace

// Uses the library functions linked into this build.
BookmarksMerger::BookmarksMerger() : BookmarksMerger(::dogear::linkedFunctions()) {}

BookmarksMerger::BookmarksMerger(const ::dogear::Functions& library) : library_(library) {}

template <class Bookmarks, class Read>
auto BookmarksMerger::mergeTrees(
    const Bookmarks& localBookmarks, const std::vector<std::string>& localDeletions,
    const Bookmarks& remoteBookmarks, const std::vector<std::string>& remoteDeletions, int64_t lastSyncTimeMs,
    int64_t seenUntilMs, const std::unordered_set<std::string>& unseenRemoteUuids,
    const std::unordered_set<std::string>& receivedLocalUuids,
    const std::unordered_set<std::string>& unchangedRemoteUuids, const Read& read) const {
    // Held until the library has its result back (the result below is released first).
    const auto session = lockMergeSession();
    addTrees(localBookmarks, localDeletions, remoteBookmarks, remoteDeletions, lastSyncTimeMs, seenUntilMs,
             unseenRemoteUuids, receivedLocalUuids, unchangedRemoteUuids);
    const LibraryResult result(library_);
    // The reader's return type is mergeTrees' own; the walking merge's reader returns nothing.
    return read(result.get());
}

std::shared_ptr<BookmarksMergeResult> BookmarksMerger::mergeBookmarks(
    const std::vector<Bookmark>& localBookmarks, const std::vector<std::string>& localDeletions,
    const std::vector<Bookmark>& remoteBookmarks, const std::vector<std::string>& remoteDeletions,
    int64_t lastSyncTimeMs) const {
    // With seenUntilMs equal to lastSyncTimeMs, deleted items keep the plain lastSyncTimeMs
    // threshold, and all three id sets are empty.
    return mergeBookmarks(localBookmarks, localDeletions, remoteBookmarks, remoteDeletions, lastSyncTimeMs,
                          lastSyncTimeMs);
}

std::shared_ptr<BookmarksMergeResult> BookmarksMerger::mergeBookmarks(
    const std::vector<Bookmark>& localBookmarks, const std::vector<std::string>& localDeletions,
    const std::vector<Bookmark>& remoteBookmarks, const std::vector<std::string>& remoteDeletions,
    int64_t lastSyncTimeMs, int64_t seenUntilMs, const std::unordered_set<std::string>& unseenRemoteUuids,
    const std::unordered_set<std::string>& receivedLocalUuids,
    const std::unordered_set<std::string>& unchangedRemoteUuids) const {
    return mergeTrees(localBookmarks, localDeletions, remoteBookmarks, remoteDeletions, lastSyncTimeMs,
                      seenUntilMs, unseenRemoteUuids, receivedLocalUuids, unchangedRemoteUuids,
                      readMergeResult);
}

std::shared_ptr<BookmarksMergeResult> BookmarksMerger::mergeBookmarksInPlace(
    BookmarkRefs localBookmarks, const std::vector<std::string>& localDeletions, BookmarkRefs remoteBookmarks,
    const std::vector<std::string>& remoteDeletions, int64_t lastSyncTimeMs) const {
    // No id sets, so every threshold is lastSyncTimeMs.
    return mergeTrees(localBookmarks, localDeletions, remoteBookmarks, remoteDeletions, lastSyncTimeMs,
                      lastSyncTimeMs, {}, {}, {}, readMergeResult);
}

void BookmarksMerger::mergeBookmarksWalking(
    BookmarkRefs localBookmarks, const std::vector<std::string>& localDeletions, BookmarkRefs remoteBookmarks,
    const std::vector<std::string>& remoteDeletions, int64_t lastSyncTimeMs, int64_t seenUntilMs,
    const std::unordered_set<std::string>& unseenRemoteUuids,
    const std::unordered_set<std::string>& receivedLocalUuids,
    const std::unordered_set<std::string>& unchangedRemoteUuids, const BeforeMergeWalk& beforeWalk,
    const MergedNode::Visitor& visitor) const {
    mergeTrees(localBookmarks, localDeletions, remoteBookmarks, remoteDeletions, lastSyncTimeMs, seenUntilMs,
               unseenRemoteUuids, receivedLocalUuids, unchangedRemoteUuids,
               [&](const ::dogear::MergeResult& result) { walkMergeResult(result, beforeWalk, visitor); });
}

// Starts a merge in the library and hands it both trees and both sides' deletions.
template <class Bookmarks>
void BookmarksMerger::addTrees(const Bookmarks& localBookmarks,
                               const std::vector<std::string>& localDeletions,
                               const Bookmarks& remoteBookmarks,
                               const std::vector<std::string>& remoteDeletions, int64_t lastSyncTimeMs,
                               int64_t seenUntilMs, const std::unordered_set<std::string>& unseenRemoteUuids,
                               const std::unordered_set<std::string>& receivedLocalUuids,
                               const std::unordered_set<std::string>& unchangedRemoteUuids) const {
    // Starts a fresh merge; every add below must follow it.
    library_.init();
    // Sets, so that each item's lookup does not scan the deletion lists.
    const std::unordered_set<std::string> deletedHere(localDeletions.begin(), localDeletions.end());
    const std::unordered_set<std::string> deletedThere(remoteDeletions.begin(), remoteDeletions.end());
    // With lastSyncTimeMs 100 and seenUntilMs 250, an item the other side deleted counts as
    // changed only if updated after 250.
    const int64_t deletedChangedAfterMs = std::max(lastSyncTimeMs, seenUntilMs);
    // Read once, so every item's age is measured from the same instant.
    const int64_t mergeTimeMs = platform::Time::instance()->getCurrentUtcTimeMillis();
    for (const auto& element : localBookmarks) {
        const Bookmark& bookmark = bookmarkOf(element);
        int64_t changedAfterMs = lastSyncTimeMs;
        // Checked before the deletion rule: a received item counts as unchanged even when the
        // server deleted it.
        if (receivedLocalUuids.contains(bookmark.uuid())) {
            // No time exceeds the largest int64, so needsMerge is always false here.
            changedAfterMs = std::numeric_limits<int64_t>::max();
        } else if (deletedThere.contains(bookmark.uuid())) {
            changedAfterMs = deletedChangedAfterMs;
        }
        addBookmark(::dogear::Destination::DestinationLocal, bookmark, mergeTimeMs, changedAfterMs);
    }
    for (const auto& element : remoteBookmarks) {
        const Bookmark& bookmark = bookmarkOf(element);
        int64_t changedAfterMs = lastSyncTimeMs;
        // Order matters: unchanged wins over the host's deletion, which wins over unseen, so an
        // unseen item the host deleted still gets the seenUntilMs threshold.
        if (unchangedRemoteUuids.contains(bookmark.uuid())) {
            changedAfterMs = std::numeric_limits<int64_t>::max();
        } else if (deletedHere.contains(bookmark.uuid())) {
            changedAfterMs = deletedChangedAfterMs;
        } else if (unseenRemoteUuids.contains(bookmark.uuid())) {
            // Every update time above the smallest int64 exceeds this, so the item counts as
            // changed.
            changedAfterMs = std::numeric_limits<int64_t>::min();
        }
        addBookmark(::dogear::Destination::DestinationRemote, bookmark, mergeTimeMs, changedAfterMs);
    }
    // Deletions go in after all items of both trees.
    for (const auto& guid : localDeletions) {
        library_.addDeletion(static_cast<uint32_t>(::dogear::Destination::DestinationLocal), guid.c_str());
    }
    for (const auto& guid : remoteDeletions) {
        library_.addDeletion(static_cast<uint32_t>(::dogear::Destination::DestinationRemote), guid.c_str());
    }
}

// The bookmarks root goes in as a folder under the library's menu, whatever it says itself.
void BookmarksMerger::addBookmark(::dogear::Destination destination, const Bookmark& bookmark,
                                  int64_t mergeTimeMs, int64_t changedAfterMs) const {
    // The destination enum's value is the side number the library takes.
    const auto side = static_cast<uint32_t>(destination);
    const int64_t age = ageOf(bookmark, mergeTimeMs);
    // Strictly later: an update at 300 against a threshold of 250 needs merging, and one at
    // exactly 250 does not.
    const bool needsMerge = bookmark.updatedAtMs() > changedAfterMs;
    // Tested before the parent check, so the root needs no parent folder of its own.
    if (bookmark.uuid() == data::ROOT_FOLDER_UUID) {
        library_.addFolder(side, bookmark.uuid().c_str(), kMenuGuid, bookmark.title().c_str(), age,
                           needsMerge);
        return;
    }
    // Thrown partway through addTrees: items already added stay with the library.
    if (!bookmark.parentFolderUuid()) {
        throw NullValueException("Bookmark " + bookmark.uuid() + " has no parent folder");
    }
    const char* parent = bookmark.parentFolderUuid()->c_str();
    // Only non-folders pass a url.
    if (bookmark.isFolder()) {
        library_.addFolder(side, bookmark.uuid().c_str(), parent, bookmark.title().c_str(), age, needsMerge);
    } else {
        library_.addBookmark(side, bookmark.uuid().c_str(), parent, bookmark.title().c_str(),
                             bookmark.url().c_str(), age, needsMerge);
    }
}

}  // namespace com::kurno::sync::merge
