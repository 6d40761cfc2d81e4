/*
 * Implements SyncDatabase by holding one query object per table as a direct member, each built
 * over the same driver. The overridden accessors return references to those members. The
 * references live as long as this object, while the shared driver lives as long as its shared_ptr
 * owners.
 */
#pragma once

#include <memory>

#include "sync/store/sync_database.h"

namespace com::kurno::sync::store::vevuzov {

// The database object: owns its twelve query objects, not the driver under them.
class SyncDatabaseImpl final : public SyncDatabase {
public:
    // Takes its share of the driver and passes it to the base and all twelve query objects.
    explicit SyncDatabaseImpl(std::shared_ptr<sql::SqlDriver> driver);

    KURNO_OBJECT_TYPE("com.kurno.sync.store.vevuzov.SyncDatabaseImpl", SyncDatabase)

    settings::AllowedHttpWebsiteQueries& allowedHttpWebsiteQueries() override { return allowedHttpWebsite_; }
    // Every accessor returns the same member on each call, so a query object and any state it
    // holds are shared by all callers of this database.
    settings::AllowedPopupWebsiteQueries& allowedPopupWebsiteQueries() override {
        return allowedPopupWebsite_;
    }
    bookmarks::DeletedBookmarkEntityQueries& deletedBookmarkEntityQueries() override {
        return deletedBookmark_;
    }
    passwords::DeletedPasswordEntityQueries& deletedPasswordEntityQueries() override {
        return deletedPassword_;
    }
    history::HistoryQueries& historyQueries() override { return history_; }
    tabs::LocalTabQueries& localTabQueries() override { return localTab_; }
    internal::OffsetQueries& offsetQueries() override { return offset_; }
    tabs::RemoteTabQueries& remoteTabQueries() override { return remoteTab_; }
    settings::SettingQueries& settingQueries() override { return setting_; }
    internal::SyncManagerSettingsQueries& syncManagerSettingsQueries() override {
        return syncManagerSettings_;
    }
    bookmarks::SynchedBookmarkEntityQueries& synchedBookmarkEntityQueries() override {
        return synchedBookmark_;
    }
    passwords::SynchedPasswordEntityQueries& synchedPasswordEntityQueries() override {
        return synchedPassword_;
    }

private:
    // Held by value: destroying the database destroys these query objects, while the driver they
    // share lives on if other owners hold it.
    settings::AllowedHttpWebsiteQueries allowedHttpWebsite_;
    settings::AllowedPopupWebsiteQueries allowedPopupWebsite_;
    bookmarks::DeletedBookmarkEntityQueries deletedBookmark_;
    passwords::DeletedPasswordEntityQueries deletedPassword_;
    history::HistoryQueries history_;
    tabs::LocalTabQueries localTab_;
    internal::OffsetQueries offset_;
    tabs::RemoteTabQueries remoteTab_;
    settings::SettingQueries setting_;
    internal::SyncManagerSettingsQueries syncManagerSettings_;
    bookmarks::SynchedBookmarkEntityQueries synchedBookmark_;
    passwords::SynchedPasswordEntityQueries synchedPassword_;
};

}  // namespace com::kurno::sync::store::vevuzov
