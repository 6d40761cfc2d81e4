/*
 * Turns each node of a merged bookmark tree into one bookmark and derives three things from it.
 * The bookmark takes the node's title and url over the server's copy, or over the host's copy when
 * the server has none, and becomes a row at the end of the new snapshot. The merge state then
 * decides whether the row's position is kept for the server and whether a host replacement is
 * queued. A host id change is queued before the replacement. The desktop bar found outside the
 * root skips all of this and is forced back under the root.
 */
#include "sync/synchronization/bookmarks/bookmarks_merge_visitor.h"

#include <algorithm>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/folder_ids.h"
#include "sync/merge/null_value_exception.h"
#include "sync/platform/time.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using merge::MergedNode;
using sync::data::entity::Bookmark;
using sync::data::synchronization::ActionType;

// Bit sets over merge states: a state belongs when the bit at its numeric value is set. The first
// set is for pushing, the second for replacing the host's copy.
constexpr uint32_t kMayPushStates = 0xBB;
constexpr uint32_t kMayReplaceStates = 0x2EE;

// Shifts the set right by the state's numeric value and tests the lowest bit, so a state whose bit
// is clear is outside the set.
bool inSet(uint32_t set, MergedNode::MergeState state) {
    return ((set >> static_cast<uint32_t>(state)) & 1U) != 0;
}

// The server's order when its copy is strictly newer; on equal times the host's.
int32_t mergedOrder(const Bookmark* server, const Bookmark* client) {
    if (server && client)
        return server->updatedAtMs() > client->updatedAtMs() ? server->order() : client->order();
    // With one side missing, that side's order is used. The visitor throws before it gets here
    // when both are missing.
    return client ? client->order() : server->order();
}

// The node's values over the base bookmark's; the icon only stays with the url it belongs to.
Bookmark toBookmark(const MergedNode& node, const Bookmark& base, int64_t updatedAtMs,
                    const std::optional<std::string>& parentGuid, int32_t order) {
    // A node without a url keeps the base's url.
    const std::string url = node.url().value_or(base.url());
    // The icon survives only when the node itself names the base's url. A node with no url keeps
    // the url but loses the icon.
    const bool iconStays = node.url() && *node.url() == base.url();
    return Bookmark(base.uuid(), node.title().value_or(base.title()), url,
                    iconStays ? base.iconUrl() : std::nullopt, base.createdAtMs(), updatedAtMs,
                    base.isFolder(), parentGuid, order);
}

// These two folders have their title, url and icon left out of every content comparison.
bool isFixedFolder(const Bookmark& bookmark) {
    return bookmark.uuid() == sync::data::ROOT_FOLDER_UUID || bookmark.uuid() == sync::data::BASE_FOLDER_UUID;
}

// A row's payload is held until the run ends: without the room its writer grew it by.
std::string snapshotPayload(const Bookmark& bookmark) {
    std::string payload = sync::data::adapter::toJsonString(bookmark);
    payload.shrink_to_fit();
    return payload;
}

// Read from the platform time source. It is used only to give the moved desktop bar a fresh change
// time.
int64_t now() {
    return platform::Time::instance()->getCurrentUtcTimeMillis();
}

}  // namespace

bool mayPush(MergedNode::MergeState state) {
    return inSet(kMayPushStates, state);
}

bool mayReplaceOnHost(MergedNode::MergeState state) {
    return inSet(kMayReplaceStates, state);
}

// Two absent bookmarks count as equal, and exactly one absent counts as different. The creation
// time is never compared.
bool areContentsTheSame(const Bookmark* a, const Bookmark* b, bool fixedFolder, bool ignoreTime) {
    if (!a || !b) return !a && !b;
    if (a->uuid() != b->uuid()) return false;
    if (!fixedFolder && (a->title() != b->title() || a->url() != b->url() || a->iconUrl() != b->iconUrl()))
        return false;
    // The push check sets ignoreTime because the merged time is the newer of both sides. For
    // example, server 10 and host 30 merge to 30, so a server copy that is otherwise equal would
    // still look changed if the time were compared.
    if (!ignoreTime && a->updatedAtMs() != b->updatedAtMs()) return false;
    return a->isFolder() == b->isFolder() && a->parentFolderUuid() == b->parentFolderUuid() &&
           a->order() == b->order();
}

// Looks up both sides by the node's guid. Each call appends exactly one snapshot row, and at most
// two host actions.
void BookmarksMergeVisitor::visit(const MergedNode& node, const std::optional<std::string>& parentGuid) {
    const Bookmark* server = server_.find(node.guid());
    const Bookmark* client = client_.find(node.guid());
    if (!server && !client)
        throw merge::NullValueException("Merged bookmark " + node.guid() + " is on neither side");
    const Bookmark& base = server ? *server : *client;
    // An absent side counts as time 0, so the merged time is the newer present copy. For example,
    // server 20 and host 10 give 20.
    const int64_t mergedTime =
        std::max(server ? server->updatedAtMs() : 0, client ? client->updatedAtMs() : 0);
    const Bookmark merged = toBookmark(node, base, mergedTime, parentGuid, mergedOrder(server, client));

    // An absent parent also counts as misplaced. The bar is rebuilt with the current time, the
    // root as its parent and the merged order, and no id change or state check applies to it.
    if (node.guid() == sync::data::DESKTOP_BOOKMARKS_BAR_UUID && parentGuid != sync::data::ROOT_FOLDER_UUID) {
        takeBarBackUnderRoot(toBookmark(node, base, now(), sync::data::ROOT_FOLDER_UUID, merged.order()));
        return;
    }
    // The row is appended first, so that its position is valid for the push list.
    const size_t position = appendSnapshotRow(merged);
    // Queued before any replacement, so that the host renames its copy from the old guid before
    // the new guid is replaced.
    if (node.oldLocalGuid()) actions_.emplace_back(ActionType::CHANGE_UUID, *node.oldLocalGuid(), merged);
    const bool fixedFolder = isFixedFolder(base);
    if (mayPush(node.mergeState())) {
        // An old remote guid is only logged; the push decision below goes ahead unchanged.
        if (node.oldRemoteGuid()) {
            client::logError(
                "BookmarksSynchronizer found unexpected argument: Should upload remote guid change: old guid "
                "= " +
                *node.oldRemoteGuid() + ", new guid = " + node.guid());
        }
        // Pushed when the server lacks the bookmark or holds different contents, not counting the
        // change time.
        if (!server || !areContentsTheSame(&merged, server, fixedFolder, true))
            pushedPositions_.push_back(position);
    }
    // Compared with the time included. A host without the bookmark always differs, so it gets a
    // replacement.
    if (mayReplaceOnHost(node.mergeState()) && !areContentsTheSame(&merged, client, fixedFolder, false))
        actions_.emplace_back(ActionType::REPLACE, node.guid(), merged);
}

// Copies the rows in the order their positions were recorded.
std::vector<BookmarksMergeVisitor::SyncItem> BookmarksMergeVisitor::itemsToPush() const {
    std::vector<SyncItem> items;
    items.reserve(pushedPositions_.size());
    for (const size_t position : pushedPositions_)
        items.push_back(newSnapshot_[position]);
    return items;
}

void BookmarksMergeVisitor::takeBarBackUnderRoot(const Bookmark& bar) {
    client::logWarning("Desktop bookmarks bar has been moved. Taking it back...");
    // The returned bar is pushed and replaced on the host whatever the node's merge state.
    pushedPositions_.push_back(appendSnapshotRow(bar));
    actions_.emplace_back(ActionType::REPLACE, sync::data::DESKTOP_BOOKMARKS_BAR_UUID, bar);
}

// Each row is a live bookmark entry, not a deletion. Its payload is the bookmark's JSON.
size_t BookmarksMergeVisitor::appendSnapshotRow(const Bookmark& bookmark) {
    newSnapshot_.emplace_back(bookmark.uuid(), sync::data::EntityTypeName::BOOKMARK,
                              snapshotPayload(bookmark), false);
    return newSnapshot_.size() - 1;
}

}  // namespace com::kurno::sync::synchronization::impl
