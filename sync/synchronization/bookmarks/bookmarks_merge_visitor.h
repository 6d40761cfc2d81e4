#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sync/data/entity/bookmark.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/merge/merged_node.h"
#include "sync/synchronization/bookmarks/bookmarks_tree_order.h"

namespace com::kurno::sync::synchronization::impl {

// Walks a merged bookmark tree node by node and derives what each node means: the change for
// the host (a change of id, a replacement), the item for the server, and the node's row of the
// new snapshot. An item for the server is always the node's row: it is kept as the row's position
// rather than as a second copy. Both maps must outlive the visitor.
class BookmarksMergeVisitor {
public:
    using Bookmark = sync::data::entity::Bookmark;
    using BookmarkSyncAction = sync::data::synchronization::BookmarkSyncAction;
    using SyncItem = sync::data::synchronization::SyncItem;

    BookmarksMergeVisitor(const BookmarksByUuid& serverBookmarks, const BookmarksByUuid& clientBookmarks)
        : server_(serverBookmarks), client_(clientBookmarks) {}

    // One node below the structure folders, with the guid of its parent (absent for the top).
    // Fails with merge::NullValueException for a guid neither side holds.
    void visit(const merge::MergedNode& node, const std::optional<std::string>& parentGuid);

    // Room for the rows of that many nodes, so that the snapshot is not grown by doubling.
    void reserve(size_t nodes) { newSnapshot_.reserve(nodes); }

    std::vector<BookmarkSyncAction>& actions() { return actions_; }
    std::vector<SyncItem>& newSnapshot() { return newSnapshot_; }
    // The positions in the new snapshot of the rows that go to the server, increasing.
    std::vector<size_t>& pushedPositions() { return pushedPositions_; }
    // Those rows, copied.
    std::vector<SyncItem> itemsToPush() const;

private:
    // The desktop bookmarks bar belongs directly under the bookmarks root.
    void takeBarBackUnderRoot(const Bookmark& merged);
    // The bookmark's row at the end of the new snapshot; answers its position there.
    size_t appendSnapshotRow(const Bookmark& bookmark);

    const BookmarksByUuid& server_;
    const BookmarksByUuid& client_;
    std::vector<BookmarkSyncAction> actions_;
    std::vector<SyncItem> newSnapshot_;
    std::vector<size_t> pushedPositions_;
};

// Whether a merge state sends the node to the server, and whether it replaces the host's copy.
bool mayPush(merge::MergedNode::MergeState state);
bool mayReplaceOnHost(merge::MergedNode::MergeState state);

// Whether two bookmarks (absent allowed) hold the same contents. A fixed folder's title, url and
// icon are not compared; neither is the change time when ignoreTime is set, nor ever the creation
// time.
bool areContentsTheSame(const sync::data::entity::Bookmark* a, const sync::data::entity::Bookmark* b,
                        bool fixedFolder, bool ignoreTime);

}  // namespace com::kurno::sync::synchronization::impl
