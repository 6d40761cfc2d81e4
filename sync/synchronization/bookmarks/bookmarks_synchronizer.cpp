#include "sync/synchronization/bookmarks/bookmarks_synchronizer.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "sync/client/log.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/model/ordered_map.h"
#include "sync/data/model/text.h"
#include "sync/platform/time.h"
#include "sync/synchronization/bookmarks/bookmarks_folders_after_apply.h"
#include "sync/synchronization/bookmarks/bookmarks_merge_visitor.h"
#include "sync/synchronization/bookmarks/bookmarks_push_windows.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using sync::data::entity::Bookmark;
using sync::data::synchronization::ActionType;
using sync::data::synchronization::SyncItem;

// The bookmark an item holds alive, or none.
std::optional<Bookmark> aliveBookmarkOf(const SyncItem& item) {
    auto action = sync::data::adapter::toBookmarkSyncAction(item);
    if (action.actionType() != ActionType::REPLACE || !action.item()) return std::nullopt;
    return std::move(*action.item());
}

bool isWellFormed(const Bookmark& bookmark) {
    const auto wellFormed = [](const std::optional<std::string>& text) {
        return !text || util::isValidUtf8(*text);
    };
    return util::isValidUtf8(bookmark.uuid()) && util::isValidUtf8(bookmark.title()) &&
           util::isValidUtf8(bookmark.url()) && wellFormed(bookmark.iconUrl()) &&
           wellFormed(bookmark.parentFolderUuid());
}

// The host's bookmarks as the sync reads them, by their own uuid; a later one takes an earlier
// one's value. A bookmark with malformed text goes through its payload, whose writer mends it;
// any other reads as it is.
BookmarksByUuid hostBookmarksByUuid(std::vector<Bookmark> hostBookmarks) {
    BookmarksByUuid bookmarks;
    bookmarks.reserve(hostBookmarks.size());
    for (Bookmark& bookmark : hostBookmarks) {
        std::optional<Bookmark> read;
        if (isWellFormed(bookmark)) {
            read.emplace(std::move(bookmark));
        } else {
            read = aliveBookmarkOf(sync::data::adapter::toSyncItem(bookmark));
        }
        if (read) bookmarks.put(std::make_shared<const Bookmark>(std::move(*read)));
    }
    return bookmarks;
}

// A bookmark as a version to compare: its whole payload.
std::string payloadOf(const Bookmark& bookmark) {
    return sync::data::adapter::toSyncItem(bookmark).payload();
}

// One log row per bookmark, without its title, url or icon.
std::string depersonalize(const Bookmark& bookmark) {
    return "ID=" + bookmark.uuid() + ",PARENT=" + bookmark.parentFolderUuid().value_or("null") +
           ",IS_FOLDER=" + (bookmark.isFolder() ? "true" : "false") +
           ",UPDATED=" + std::to_string(bookmark.updatedAtMs());
}

std::string depersonalizedRows(const std::vector<const Bookmark*>& bookmarks) {
    std::string rows;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        if (i > 0) rows += ", ";
        rows += depersonalize(*bookmarks[i]);
    }
    return rows;
}

// "[a, b]": the uuids of the snapshot's folders, for the report of an invalid server tree.
std::string snapshotFolderList(const std::vector<SyncItem>& snapshotItems) {
    std::string list = "[";
    bool first = true;
    for (const SyncItem& item : snapshotItems) {
        const auto action = sync::data::adapter::toBookmarkSyncAction(item);
        if (!action.item() || !action.item()->isFolder()) continue;
        if (!first) list += ", ";
        list += action.uuid();
        first = false;
    }
    return list + "]";
}

// The uuids of the server's items that the last run did not leave in the snapshot.
std::unordered_set<std::string> unseenUuids(const BookmarksByUuid& serverMap,
                                            const std::vector<SyncItem>& snapshotItems) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(snapshotItems.size());
    for (const SyncItem& item : snapshotItems) {
        if (!item.isDeleted()) seen.insert(item.uuid());
    }
    std::unordered_set<std::string> unseen;
    for (const auto& entry : serverMap) {
        if (!seen.contains(entry.first)) unseen.insert(entry.first);
    }
    return unseen;
}

// The host's bookmarks that the server deleted and whose version on the host is one the server
// held before (in the snapshot or in the pulled log): the host received them, most often in a
// run cut short after its host applied them and before anything of it was stored. They are no
// change of the host's own that could bring them back.
std::unordered_set<std::string> receivedVersionsOfDeleted(const BookmarksByUuid& clientMap,
                                                          const std::vector<std::string>& remotelyDeleted,
                                                          const std::vector<SyncItem>& snapshotItems,
                                                          const std::vector<SyncItem>& serverItems) {
    // Only items of bookmarks the server deleted and the host still holds are read, each once.
    std::unordered_map<std::string, const Bookmark*> heldByHost;
    for (const std::string& uuid : remotelyDeleted) {
        if (const Bookmark* onHost = clientMap.find(uuid)) heldByHost.emplace(uuid, onHost);
    }
    std::unordered_set<std::string> received;
    const auto noteVersionsHeldBefore = [&](const std::vector<SyncItem>& items) {
        for (const SyncItem& item : items) {
            if (item.isDeleted() || received.contains(item.uuid())) continue;
            const auto onHost = heldByHost.find(item.uuid());
            if (onHost == heldByHost.end()) continue;
            const auto action = sync::data::adapter::toBookmarkSyncAction(item);
            if (action.item() && action.item()->updatedAtMs() == onHost->second->updatedAtMs())
                received.insert(item.uuid());
        }
    };
    noteVersionsHeldBefore(snapshotItems);
    noteVersionsHeldBefore(serverItems);
    return received;
}

// Whether the server's version of a bookmark holds no change made after the version the last sync
// left: a user's change gives a bookmark a new time, while another device's merge that moves it
// out of a folder removed there keeps the time it had.
bool isNoNewerThan(const SyncItem& onServer, const SyncItem& lastSynced) {
    const std::optional<Bookmark> now = aliveBookmarkOf(onServer);
    const std::optional<Bookmark> before = aliveBookmarkOf(lastSynced);
    return now && before && now->updatedAtMs() <= before->updatedAtMs();
}

// The uuids of the bookmarks read at readTimeMs whose time is later than startMs. A time past the
// read is no change the host made during the run.
std::unordered_set<std::string> uuidsChangedSince(const std::vector<Bookmark>& bookmarks, int64_t startMs,
                                                  int64_t readTimeMs) {
    std::unordered_set<std::string> uuids;
    for (const Bookmark& bookmark : bookmarks) {
        const int64_t time = bookmark.updatedAtMs();
        if (time > startMs && time <= readTimeMs) uuids.insert(bookmark.uuid());
    }
    return uuids;
}

}  // namespace

BookmarksSynchronizer::InvalidTreeException::InvalidTreeException(const std::string& details,
                                                                  const BookmarksTreeStateException& cause)
    : KurnoException("Bookmarks tree is invalid: [" + details + "].",
                     "com.kurno.sync.synchronization.impl.BookmarksSynchronizer.InvalidTreeException", cause),
      cause_(cause) {}

BookmarksSynchronizer::BookmarksSynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::bookmarks::SynchedBookmarksRepository> snapshotRepository,
    std::shared_ptr<client::ClientDataProvider> clientDataProvider,
    std::shared_ptr<client::SyncActionsPerformer> actionsPerformer,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository,
    std::shared_ptr<sync::data::repository::bookmarks::DeletedBookmarksRepository> deletionsRepository,
    std::shared_ptr<BookmarksServerStateCalculator> serverStateCalculator,
    std::shared_ptr<merge::BookmarksMerger> merger)
    : EntitySynchronizer(std::move(profileApiClient), sync::data::EntityTypeName::BOOKMARK, nullptr),
      offsetRepository_(std::move(offsetRepository)),
      snapshotRepository_(std::move(snapshotRepository)),
      clientDataProvider_(std::move(clientDataProvider)),
      actionsPerformer_(std::move(actionsPerformer)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)),
      deletionsRepository_(std::move(deletionsRepository)),
      serverStateCalculator_(std::move(serverStateCalculator)),
      merger_(std::move(merger)),
      pushedVersions_(sdkSettingsRepository_) {}

std::optional<std::string> BookmarksSynchronizer::currentOffset() {
    return offsetRepository_->bookmarksOffset();
}

void BookmarksSynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository_->setBookmarksOffset(offset);
}

void BookmarksSynchronizer::onSyncStarted() {
    syncStartTimeMs_ = platform::Time::instance()->getCurrentUtcTimeMillis();
}

// The host's tree is read here, where the run reads every side's items, and kept as it is for
// the merge: no item of it is pushed as it stands, so none is made.
std::vector<SyncItem> BookmarksSynchronizer::getClientItemsToPush() {
    queuedBeforeTreeRead_.clear();
    for (store::QueuedUuid& queued : deletionsRepository_->getAllQueued())
        queuedBeforeTreeRead_.emplace(queued.position, std::move(queued.uuid));
    hostBookmarks_ = readHostBookmarks();
    changedDuringRun_ = uuidsChangedSince(hostBookmarks_, syncStartTimeMs_,
                                          platform::Time::instance()->getCurrentUtcTimeMillis());
    return {};
}

std::vector<Bookmark> BookmarksSynchronizer::readHostBookmarks() const {
    return keepFittingTexts(clientDataProvider_->getAllBookmarks());
}

merge::MergeResult<BookmarksSynchronizer::BookmarkSyncAction> BookmarksSynchronizer::mergeItems(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& /*clientItems*/) {
    BookmarksByUuid clientMap = hostBookmarksByUuid(std::move(hostBookmarks_));
    releaseRunState();
    queuedDeletions_ = deletionsRepository_->getAllQueued();
    const std::vector<std::string> locallyDeleted = localDeletions(clientMap);
    settledDeletions_ = settledDeletions(clientMap);
    ServerTree server =
        readServerTree(serverItems, clientMap, {locallyDeleted.begin(), locallyDeleted.end()});
    keepOwnPushedVersionsOfDeletedUnchanged(server, locallyDeleted);
    BookmarksByUuid& serverMap = server.bookmarks;
    const std::vector<std::string>& remotelyDeleted = server.deleted;
    std::vector<const Bookmark*> sortedClient = sortedClientBookmarks(clientMap);
    std::vector<const Bookmark*> sortedServer = sortedServerBookmarks(serverMap, serverItems);
    // A run cut short after the host applied its changes may still have pushed them: those
    // versions come back in the next pull and must not undo what the host deleted since; nor
    // may what the host received in it undo what the server deleted since. A server item missing
    // from the snapshot is new to this host even when another device made it before this host's
    // last run and pushed it only later.
    // The merged tree is walked where the merge library holds it, never copied whole; a node's
    // bookmarks leave both maps once it is visited (no other node has its guid), so the maps
    // shrink as the new snapshot grows.
    BookmarksMergeVisitor visitor(serverMap, clientMap);
    std::vector<std::string> deletedByMergeHere;
    std::vector<std::string> deletedByMergeThere;
    merger_->mergeBookmarksWalking(
        sortedClient, locallyDeleted, sortedServer, remotelyDeleted,
        sdkSettingsRepository_->latestBookmarksSyncTimeMs(),
        sdkSettingsRepository_->latestBookmarksAppliedTimeMs(), server.unseen, server.received,
        server.unchanged,
        [&](merge::BookmarksMergeResult& withoutTree, size_t nodesToVisit) {
            if (withoutTree.hasUnmergedNodes()) {
                client::logError("Tree has unmerged nodes.Client=[" + depersonalizedRows(sortedClient) +
                                 "].Server=[" + depersonalizedRows(sortedServer) + "].");
            }
            deletedByMergeHere = withoutTree.locallyDeletedGuids();
            deletedByMergeThere = withoutTree.remotelyDeletedGuids();
            visitor.reserve(nodesToVisit);
        },
        [&](const merge::MergedNode& node, const std::optional<std::string>& parent) {
            const size_t actionsBefore = visitor.actions().size();
            visitor.visit(node, parent);
            noteHostVersions(visitor.actions(), actionsBefore, clientMap);
            serverMap.erase(node.guid());
            clientMap.erase(node.guid());
        });
    for (const std::string& guid : deletedByMergeHere)
        noteHostVersion(guid, clientMap);
    return changesOf(visitor, deletedByMergeHere, std::move(deletedByMergeThere));
}

void BookmarksSynchronizer::noteHostVersions(const std::vector<BookmarkSyncAction>& actions, size_t first,
                                             const BookmarksByUuid& clientMap) {
    for (size_t i = first; i < actions.size(); ++i)
        noteHostVersion(actions[i].uuid(), clientMap);
}

void BookmarksSynchronizer::noteHostVersion(const std::string& uuid, const BookmarksByUuid& clientMap) {
    const Bookmark* onHost = clientMap.find(uuid);
    hostVersionsRead_.note(uuid, onHost ? std::optional(payloadOf(*onHost)) : std::nullopt);
}

// The snapshot is read one item at a time: of each, only what the server's tree takes is kept.
// A bookmark the host deleted since the last sync, whose version on the server is no newer than
// the one that sync left, is no change of the server's either, whatever its time: the host's
// deletion came after that version. Its time may lie past the last sync's start when the host
// made it while that run was under way, and another device's merge may since have moved it out of
// a folder removed there; that move must not bring back what the user deleted.
BookmarksSynchronizer::ServerTree BookmarksSynchronizer::readServerTree(
    const std::vector<SyncItem>& serverItems, const BookmarksByUuid& clientMap,
    const std::unordered_set<std::string>& locallyDeleted) const {
    ServerTree tree;
    // The snapshot's live items that pulled items replace, and the bookmarks pulled: one is new
    // to this host unless the snapshot held it alive.
    std::unordered_set<std::string> replacedAlive;
    std::vector<std::string> pulledUuids;
    // A snapshot item whose payload does not read as the bookmark of its own uuid (none that
    // this engine writes): then what is new is found from the whole snapshot instead.
    bool oddItems = false;
    std::vector<SyncItem> replacedByDeletions;
    serverStateCalculator_->streamServerState(
        [this](const BookmarksServerStateCalculator::ItemVisitor& visit) {
            snapshotRepository_->forEachItem(visit);
        },
        serverItems,
        [&](const SyncItem& item, bool fromSnapshot) {
            if (item.isDeleted()) {
                tree.deleted.push_back(item.uuid());
                return;
            }
            std::optional<Bookmark> bookmark = aliveBookmarkOf(item);
            const bool ownUuid = bookmark && bookmark->uuid() == item.uuid();
            if (!ownUuid && (fromSnapshot || bookmark)) oddItems = true;
            if (!bookmark) return;
            if (!fromSnapshot) pulledUuids.push_back(bookmark->uuid());
            if (fromSnapshot && ownUuid) tree.unchanged.insert(bookmark->uuid());
            // Most of the server's bookmarks are the host's as they are: those are shared.
            if (auto onHost = clientMap.sharedEqualTo(*bookmark)) {
                tree.bookmarks.put(std::move(onHost));
            } else {
                tree.bookmarks.put(std::make_shared<const Bookmark>(std::move(*bookmark)));
            }
        },
        [&](const SyncItem& snapshotItem, const SyncItem& lastPulled) {
            if (snapshotItem.isDeleted()) return;
            replacedAlive.insert(snapshotItem.uuid());
            // This host's own push pulled back is no change of the server's either, nor, for a
            // bookmark the host deleted since, a version no newer than the snapshot's.
            if (!lastPulled.isDeleted() &&
                (lastPulled.payload() == snapshotItem.payload() ||
                 (locallyDeleted.contains(snapshotItem.uuid()) && isNoNewerThan(lastPulled, snapshotItem))))
                tree.unchanged.insert(snapshotItem.uuid());
            if (lastPulled.isDeleted() && clientMap.contains(snapshotItem.uuid()))
                replacedByDeletions.push_back(snapshotItem);
        });
    tree.received = receivedVersionsOfDeleted(clientMap, tree.deleted, replacedByDeletions, serverItems);
    if (oddItems) {
        tree.unseen = unseenUuids(tree.bookmarks, snapshotRepository_->getAllItems());
    } else {
        for (std::string& uuid : pulledUuids) {
            if (!replacedAlive.contains(uuid)) tree.unseen.insert(std::move(uuid));
        }
    }
    return tree;
}

// Per merged node, in walk order: its change of id and its replacement for the host, its item
// for the server; then every deletion for each side.
merge::MergeResult<BookmarksSynchronizer::BookmarkSyncAction> BookmarksSynchronizer::changesOf(
    BookmarksMergeVisitor& visitor, const std::vector<std::string>& deletedHere,
    std::vector<std::string> deletedThere) {
    std::vector<BookmarkSyncAction> actions = std::move(visitor.actions());
    for (const std::string& guid : deletedHere)
        actions.emplace_back(ActionType::DELETE, guid, std::nullopt);
    newSnapshot_ = std::move(visitor.newSnapshot());
    pushedPositions_ = std::move(visitor.pushedPositions());
    remotelyDeletedToPush_ = std::move(deletedThere);
    return {std::move(actions), {}};
}

// The queued deletions, each once; never a uuid the host still lists.
std::vector<std::string> BookmarksSynchronizer::localDeletions(const BookmarksByUuid& clientMap) const {
    util::OrderedSet<std::string> uuids;
    for (const store::QueuedUuid& queued : *queuedDeletions_) {
        if (!clientMap.contains(queued.uuid)) uuids.add(queued.uuid);
    }
    return {uuids.begin(), uuids.end()};
}

// A queued deletion of a bookmark the tree still listed is no deletion when it was queued before
// the run read the tree (the host brought the bookmark back since). One queued after that read is
// the host removing the bookmark while the run is under way, also when it removes it again after
// bringing it back: the report then holds a new place. It stays queued, and the next run, which
// reads a tree without the bookmark, pushes it.
std::vector<store::QueuedUuid> BookmarksSynchronizer::settledDeletions(
    const BookmarksByUuid& clientMap) const {
    std::vector<store::QueuedUuid> settled;
    for (const store::QueuedUuid& queued : *queuedDeletions_) {
        if (!clientMap.contains(queued.uuid) || queuedBeforeTreeRead(queued)) settled.push_back(queued);
    }
    return settled;
}

// A run cut short after its push went out may have pushed host versions made after its start,
// which the applied time does not cover; the host deleted such a bookmark after that push (its
// deletion is still queued), so that very version coming back is no change of the server's that
// could bring the bookmark back, nor is one that another device's merge made from it without a
// newer time (moving it out of a folder removed there). A newer version is one.
void BookmarksSynchronizer::keepOwnPushedVersionsOfDeletedUnchanged(
    ServerTree& server, const std::vector<std::string>& locallyDeleted) {
    pushedVersions_.read();
    for (const std::string& uuid : locallyDeleted) {
        const Bookmark* onServer = server.bookmarks.find(uuid);
        if (onServer && pushedVersions_.isNoNewerThanOwnPush(*onServer)) server.unchanged.insert(uuid);
    }
}

bool BookmarksSynchronizer::queuedBeforeTreeRead(const store::QueuedUuid& queued) const {
    const auto before = queuedBeforeTreeRead_.find(queued.position);
    return before != queuedBeforeTreeRead_.end() && before->second == queued.uuid;
}

std::vector<const Bookmark*> BookmarksSynchronizer::sortedClientBookmarks(
    const BookmarksByUuid& clientMap) const {
    try {
        return getSortedRefs(clientMap);
    } catch (const BookmarksTreeStateException& invalid) {
        throw InvalidTreeException(
            "source=[client], clientBookmarksCount=[" + std::to_string(clientMap.size()) + "]", invalid);
    }
}

// An invalid server tree cannot be repaired from here: the next run starts over from the
// beginning of the server's log against an empty snapshot.
std::vector<const Bookmark*> BookmarksSynchronizer::sortedServerBookmarks(
    const BookmarksByUuid& serverMap, const std::vector<SyncItem>& serverItems) {
    try {
        return getSortedRefs(serverMap);
    } catch (const BookmarksTreeStateException& invalid) {
        const std::vector<SyncItem> snapshotItems = snapshotRepository_->getAllItems();
        resetBookmarksServerState();
        throw InvalidTreeException(
            "source=[server], serverItems: size=[" + std::to_string(serverItems.size()) +
                "]; lastSynchronizedStateItems: size=[" + std::to_string(snapshotItems.size()) +
                "], folderUuids=[" + snapshotFolderList(snapshotItems) + "]",
            invalid);
    }
}

void BookmarksSynchronizer::resetBookmarksServerState() {
    offsetRepository_->setBookmarksOffset(std::nullopt);
    snapshotRepository_->removeAll();
}

// The applied time is stored before the host applies: a browser killed after its host stored the
// pulled bookmarks, before the engine wrote anything of the run, must still let a deletion its
// user makes next win over those versions. A refused apply puts the earlier time back.
bool BookmarksSynchronizer::performSyncActions(const std::vector<BookmarkSyncAction>& actions) {
    std::optional<std::vector<BookmarkSyncAction>> onHost = actionsOnBookmarksAsRead(actions);
    if (!onHost) return false;
    const int64_t seenBefore = sdkSettingsRepository_->latestBookmarksAppliedTimeMs();
    sdkSettingsRepository_->setLatestBookmarksAppliedTimeMs(syncStartTimeMs_);
    if (actionsPerformer_->applyBookmarkActions(std::move(*onHost))) return true;
    sdkSettingsRepository_->setLatestBookmarksAppliedTimeMs(seenBefore);
    return false;
}

// The host's tree is read again right before the apply: a bookmark the user changed or removed
// since the run read the tree keeps the user's change, which the next run merges with the
// server's version. A node whose change of id is left out keeps its replacement out too, or the
// host would hold the bookmark twice.
// A folder the user removed while the run merged may be one the run fills, and one the run
// removes may have received the user's new items: applied, those items would lie in no folder,
// and no later run could read the tree. Then nothing is applied and nothing stored; the next run
// merges the user's change as one made before it, by the rules for any other change.
std::optional<std::vector<BookmarksSynchronizer::BookmarkSyncAction>>
BookmarksSynchronizer::actionsOnBookmarksAsRead(const std::vector<BookmarkSyncAction>& actions) {
    if (actions.empty() || hostVersionsRead_.empty()) return actions;
    const BookmarksByUuid hostNow = hostBookmarksByUuid(readHostBookmarks());
    std::unordered_map<std::string, std::string> now;
    for (const auto& [uuid, bookmark] : hostNow) {
        if (hostVersionsRead_.isNoted(uuid)) now.emplace(uuid, payloadOf(bookmark));
    }
    std::vector<BookmarkSyncAction> kept = hostVersionsRead_.actionsOnItemsAsRead(
        actions, now, "Bookmarks",
        [](const BookmarkSyncAction& action, std::unordered_set<std::string>& leftOut) {
            if (action.actionType() == ActionType::CHANGE_UUID && action.item())
                leftOut.insert(action.item()->uuid());
        });
    if (applyLeavesItemsWithoutFolder(hostNow, kept)) {
        client::logInfo(
            "Bookmark folders changed on the client during the merge: the next run merges again.");
        return std::nullopt;
    }
    return kept;
}

// The items to push are the new snapshot's rows at the pushed positions, then the deletions:
// each window is made from the snapshot as it goes. Its versions of bookmarks changed during the
// run are stored before it goes out: a reply lost, or a kill, after the server took it still
// leaves them known to the next run.
std::optional<std::optional<std::string>> BookmarksSynchronizer::pushItemsToSaveRemotely(
    const merge::MergeResult<BookmarkSyncAction>& /*mergeResult*/, std::optional<std::string> pulledOffset) {
    BookmarksPushWindows windows(newSnapshot_, pushedPositions_, remotelyDeletedToPush_);
    return pushAll(
        windows.size(),
        [this, &windows](size_t first, size_t count) {
            const std::span<const SyncItem> window = windows.window(first, count);
            pushedVersions_.rememberBeforePush(window, changedDuringRun_);
            return window;
        },
        std::move(pulledOffset));
}

void BookmarksSynchronizer::onPushRefused() {
    pushedVersions_.withdrawLastWindow();
}

void BookmarksSynchronizer::onSyncEnded() noexcept {
    releaseRunState();
}

void BookmarksSynchronizer::releaseRunState() noexcept {
    hostBookmarks_ = {};
    hostVersionsRead_.clear();
    newSnapshot_ = {};
    pushedPositions_ = {};
    remotelyDeletedToPush_ = {};
}

void BookmarksSynchronizer::cleanUpPushedItems(const std::vector<SyncItem>& /*clientItems*/) {
    if (!settledDeletions_.empty()) deletionsRepository_->removeQueued(settledDeletions_);
}

// A run that pulled items changed the server's tree even when the merge has nothing to apply
// or push: its snapshot is rewritten too, or the next run would take everything pulled now for
// new and upload it again.
void BookmarksSynchronizer::updateSynchronizedState(const merge::MergeResult<BookmarkSyncAction>& mergeResult,
                                                    const std::vector<SyncItem>& serverItems,
                                                    const std::vector<SyncItem>& /*clientItems*/) {
    const bool mergeChangedNothing = mergeResult.itemsToSaveLocally().empty() && pushedPositions_.empty() &&
                                     remotelyDeletedToPush_.empty();
    if (!mergeChangedNothing || !serverItems.empty()) {
        snapshotRepository_->replaceAll(newSnapshot_);
    }
    sdkSettingsRepository_->setLatestBookmarksSyncTimeMs(syncStartTimeMs_);
    // The offset now lies past everything pushed.
    pushedVersions_.forget();
}

}  // namespace com::kurno::sync::synchronization::impl
