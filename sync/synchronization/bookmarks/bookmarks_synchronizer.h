#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/sync_actions_performer.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/merge/bookmarks_merger.h"
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"
#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/synchronization/bookmarks/bookmarks_merge_visitor.h"
#include "sync/synchronization/bookmarks/bookmarks_pushed_versions.h"
#include "sync/synchronization/bookmarks/bookmarks_server_state_calculator.h"
#include "sync/synchronization/bookmarks/bookmarks_tree_order.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/impl/host_versions_read.h"

namespace com::kurno::sync::synchronization::impl {

// The synchronizer of "bookmark": brings the last synchronized snapshot up to date with the
// pulled items (the server's tree), checks and orders both trees, merges the host's tree with
// the server's three-way, and derives from the merged tree the host's changes, the items to
// push and the new snapshot. Built afresh for every run; bookmarks travel unenciphered.
class BookmarksSynchronizer final
    : public EntitySynchronizer<sync::data::synchronization::BookmarkSyncAction> {
public:
    using BookmarkSyncAction = sync::data::synchronization::BookmarkSyncAction;

    // One side's tree cannot be merged; the cause says why.
    class InvalidTreeException : public util::KurnoException {
    public:
        InvalidTreeException(const std::string& details, const BookmarksTreeStateException& cause);
        const BookmarksTreeStateException& cause() const { return cause_; }

    private:
        BookmarksTreeStateException cause_;
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.BookmarksSynchronizer", EntitySynchronizerBase)

    // merger: the merge library's door; tests may hand one over a library of their own.
    BookmarksSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::bookmarks::SynchedBookmarksRepository> snapshotRepository,
        std::shared_ptr<client::ClientDataProvider> clientDataProvider,
        std::shared_ptr<client::SyncActionsPerformer> actionsPerformer,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository,
        std::shared_ptr<sync::data::repository::bookmarks::DeletedBookmarksRepository> deletionsRepository,
        std::shared_ptr<BookmarksServerStateCalculator> serverStateCalculator,
        std::shared_ptr<merge::BookmarksMerger> merger = std::make_shared<merge::BookmarksMerger>());

protected:
    std::optional<std::string> currentOffset() override;
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) override;
    std::vector<SyncItem> getClientItemsToPush() override;
    merge::MergeResult<BookmarkSyncAction> mergeItems(const std::vector<SyncItem>& serverItems,
                                                      const std::vector<SyncItem>& clientItems) override;
    void onSyncStarted() override;
    bool performSyncActions(const std::vector<BookmarkSyncAction>& actions) override;
    std::optional<std::optional<std::string>> pushItemsToSaveRemotely(
        const merge::MergeResult<BookmarkSyncAction>& mergeResult,
        std::optional<std::string> pulledOffset) override;
    void onSyncEnded() noexcept override;
    void onPushRefused() override;
    void updateSynchronizedState(const merge::MergeResult<BookmarkSyncAction>& mergeResult,
                                 const std::vector<SyncItem>& serverItems,
                                 const std::vector<SyncItem>& clientItems) override;

private:
    // The server's tree: the stored snapshot brought up to date with the pulled items.
    struct ServerTree {
        BookmarksByUuid bookmarks;
        // The uuids it deletes, in its order.
        std::vector<std::string> deleted;
        // The bookmarks this host never had, and the host's bookmarks whose version the server
        // held before deleting them (see BookmarksMerger).
        std::unordered_set<std::string> unseen;
        std::unordered_set<std::string> received;
        // The server's bookmarks still as the last sync left them (see BookmarksMerger), and
        // those the host deleted since whose version is no newer than the one it left.
        std::unordered_set<std::string> unchanged;
    };
    ServerTree readServerTree(const std::vector<SyncItem>& serverItems, const BookmarksByUuid& clientMap,
                              const std::unordered_set<std::string>& locallyDeleted) const;
    merge::MergeResult<BookmarkSyncAction> changesOf(BookmarksMergeVisitor& visitor,
                                                     const std::vector<std::string>& deletedHere,
                                                     std::vector<std::string> deletedThere);
    std::vector<const sync::data::entity::Bookmark*> sortedClientBookmarks(
        const BookmarksByUuid& clientMap) const;
    std::vector<const sync::data::entity::Bookmark*> sortedServerBookmarks(
        const BookmarksByUuid& serverMap, const std::vector<SyncItem>& serverItems);
    std::vector<std::string> localDeletions(const BookmarksByUuid& clientMap) const;
    std::vector<store::QueuedUuid> settledDeletions(const BookmarksByUuid& clientMap) const;
    bool queuedBeforeTreeRead(const store::QueuedUuid& queued) const;
    void keepOwnPushedVersionsOfDeletedUnchanged(ServerTree& server,
                                                 const std::vector<std::string>& locallyDeleted);
    void resetBookmarksServerState();
    // Notes the host's version of the bookmark each action from `first` on changes.
    void noteHostVersions(const std::vector<BookmarkSyncAction>& actions, size_t first,
                          const BookmarksByUuid& clientMap);
    void noteHostVersion(const std::string& uuid, const BookmarksByUuid& clientMap);
    // The actions whose bookmark the host still holds as the run read it; none when applying
    // them would leave an item in no folder.
    std::optional<std::vector<BookmarkSyncAction>> actionsOnBookmarksAsRead(
        const std::vector<BookmarkSyncAction>& actions);
    std::vector<sync::data::entity::Bookmark> readHostBookmarks() const;
    // Frees what a run holds for itself.
    void releaseRunState() noexcept;

    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::bookmarks::SynchedBookmarksRepository> snapshotRepository_;
    std::shared_ptr<client::ClientDataProvider> clientDataProvider_;
    std::shared_ptr<client::SyncActionsPerformer> actionsPerformer_;
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
    std::shared_ptr<sync::data::repository::bookmarks::DeletedBookmarksRepository> deletionsRepository_;
    std::shared_ptr<BookmarksServerStateCalculator> serverStateCalculator_;
    std::shared_ptr<merge::BookmarksMerger> merger_;

    // The host's tree as read for this run, until the merge takes it.
    std::vector<sync::data::entity::Bookmark> hostBookmarks_;
    std::vector<SyncItem> newSnapshot_;
    // What the run pushes: the new snapshot's rows at these positions, then these deletions. The
    // merge result carries no items to push, so that none is held twice.
    std::vector<size_t> pushedPositions_;
    std::vector<std::string> remotelyDeletedToPush_;
    int64_t syncStartTimeMs_ = 0;
    // The host's bookmarks whose time, as the run read them, is later than the run's start:
    // changes the user made while the run was under way.
    std::unordered_set<std::string> changedDuringRun_;
    BookmarksPushedVersions pushedVersions_;
    std::optional<std::vector<store::QueuedUuid>> queuedDeletions_;
    // The queued deletions as they stood before the run read the host's tree: their uuids by
    // their places. A report made again since holds another place.
    std::unordered_map<int64_t, std::string> queuedBeforeTreeRead_;
    // The queued deletions this run settles, forgotten when it completes.
    std::vector<store::QueuedUuid> settledDeletions_;
    // The host's version of each bookmark the merge's actions change, as the run read it.
    HostVersionsRead hostVersionsRead_;
};

}  // namespace com::kurno::sync::synchronization::impl
