/*
 * Handles the bookmarks scope of local sync state. It clears the deletion outbox, the synchronized
 * tree, the bookmarks offset and the last sync time through four repositories. A reset takes a
 * different path that clears all of them but keeps queued deletions.
 */
#pragma once

#include <memory>

#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"
#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/synchronization/setup/entity_data_manager.h"

namespace com::kurno::sync::synchronization::impl::data {

// The bookmarks' local state: the deletion outbox, the last synchronized tree, the offset and
// the time of the last bookmark sync. Bookmarks need no import: every sync reads the host's
// whole tree.
class BookmarksDataManager final : public setup::EntityDataManager {
public:
    BookmarksDataManager(
        std::shared_ptr<sync::data::repository::bookmarks::DeletedBookmarksRepository>
            deletedBookmarksRepository,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository,
        std::shared_ptr<sync::data::repository::bookmarks::SynchedBookmarksRepository>
            synchedBookmarksRepository);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.data.BookmarksDataManager",
                      setup::EntityDataManager)

    sync::data::synchronization::SyncScope scope() const override {
        return sync::data::synchronization::SyncScope::BOOKMARKS;
    }
    // Empties both bookmark repositories, sets the offset to none and sets the latest sync time to
    // 0. Queued deletions are lost unless the caller saves them first.
    void clearData() override;
    void performInitialSetup() override {}
    // Returns writes that read the queued deletions, run clearData and then insert those deletions
    // again. Host deletions made before a reset are still sent afterwards.
    ResetWrites readHostForReset() override;

private:
    // Each repository is held through a shared_ptr, so other owners may use the same one.
    std::shared_ptr<sync::data::repository::bookmarks::DeletedBookmarksRepository>
        deletedBookmarksRepository_;
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
    std::shared_ptr<sync::data::repository::bookmarks::SynchedBookmarksRepository>
        synchedBookmarksRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl::data
