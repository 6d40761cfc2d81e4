#include "sync/synchronization/bookmarks/bookmarks_data_manager.h"

#include <utility>

namespace com::kurno::sync::synchronization::impl::data {

BookmarksDataManager::BookmarksDataManager(
    std::shared_ptr<sync::data::repository::bookmarks::DeletedBookmarksRepository> deletedBookmarksRepository,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository,
    std::shared_ptr<sync::data::repository::bookmarks::SynchedBookmarksRepository> synchedBookmarksRepository)
    : deletedBookmarksRepository_(std::move(deletedBookmarksRepository)),
      offsetRepository_(std::move(offsetRepository)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)),
      synchedBookmarksRepository_(std::move(synchedBookmarksRepository)) {}

// What the host has applied stays known: a reset forgets where this device stands in the
// server's log, not which server versions its host had seen. Forgetting that too would let an
// old server version undo a deletion the host makes after the reset, and an unchanged host
// version undo a deletion another device made.
void BookmarksDataManager::clearData() {
    deletedBookmarksRepository_->removeAll();
    synchedBookmarksRepository_->removeAll();
    offsetRepository_->setBookmarksOffset(std::nullopt);
    sdkSettingsRepository_->setLatestBookmarksSyncTimeMs(0);
}

// Nothing of the host is read: every run reads its whole tree.
BookmarksDataManager::ResetWrites BookmarksDataManager::readHostForReset() {
    return [this] {
        const std::vector<std::string> queuedDeletions = deletedBookmarksRepository_->getAll();
        clearData();
        deletedBookmarksRepository_->insert(queuedDeletions);
    };
}

}  // namespace com::kurno::sync::synchronization::impl::data
