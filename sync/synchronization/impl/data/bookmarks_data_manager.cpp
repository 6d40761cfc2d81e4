/*
 * Holds the bookmark-related repositories. clearData resets what bookmark sync keeps: it empties
 * the deleted and synced bookmark stores, clears the bookmarks offset, and sets the latest sync
 * and applied times to zero.
 */
#include "sync/synchronization/impl/data/bookmarks_data_manager.h"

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

// The steps are separate calls with no transaction around them, each resetting one store or
// setting.
void BookmarksDataManager::clearData() {
    deletedBookmarksRepository_->removeAll();
    synchedBookmarksRepository_->removeAll();
    offsetRepository_->setBookmarksOffset(std::nullopt);
    sdkSettingsRepository_->setLatestBookmarksSyncTimeMs(0);
    sdkSettingsRepository_->setLatestBookmarksAppliedTimeMs(0);
}

}  // namespace com::kurno::sync::synchronization::impl::data
