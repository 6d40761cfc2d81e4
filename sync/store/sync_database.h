/*
 * Declares the sync database as an abstract object over one SQL driver. newInstance builds an
 * implementation, and each accessor returns the query object of one table. The transaction methods
 * inherited from Transacter run bodies on that same driver, so writes through several query
 * objects can share one transaction.
 */
#pragma once

#include <memory>

#include "sync/data/model/object.h"
#include "sync/store/bookmarks/deleted_bookmark_entity_queries.h"
#include "sync/store/bookmarks/synched_bookmark_entity_queries.h"
#include "sync/store/history/history_queries.h"
#include "sync/store/internal/offset_queries.h"
#include "sync/store/internal/sync_manager_settings_queries.h"
#include "sync/store/passwords/deleted_password_entity_queries.h"
#include "sync/store/passwords/synched_password_entity_queries.h"
#include "sync/store/settings/allowed_http_website_queries.h"
#include "sync/store/settings/allowed_popup_website_queries.h"
#include "sync/store/settings/setting_queries.h"
#include "sync/store/sql/sql_driver.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/tabs/local_tab_queries.h"
#include "sync/store/tabs/remote_tab_queries.h"

namespace com::kurno::sync::store {

// The sync database: one query object per table, all over one driver, and transactions.
class SyncDatabase : public util::Object, public sql::Transacter {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.store.SyncDatabase", util::Object)

    // A database over driver; runs no statement.
    static std::shared_ptr<SyncDatabase> newInstance(std::shared_ptr<sql::SqlDriver> driver);

    // Accessors return references, not owners, so a caller must keep the database alive while it
    // uses one.
    virtual settings::AllowedHttpWebsiteQueries& allowedHttpWebsiteQueries() = 0;
    virtual settings::AllowedPopupWebsiteQueries& allowedPopupWebsiteQueries() = 0;
    virtual bookmarks::DeletedBookmarkEntityQueries& deletedBookmarkEntityQueries() = 0;
    virtual passwords::DeletedPasswordEntityQueries& deletedPasswordEntityQueries() = 0;
    // In the tests, an insert with a uuid already present replaces that row and moves it to the
    // end of the table.
    virtual history::HistoryQueries& historyQueries() = 0;
    virtual tabs::LocalTabQueries& localTabQueries() = 0;
    virtual internal::OffsetQueries& offsetQueries() = 0;
    virtual tabs::RemoteTabQueries& remoteTabQueries() = 0;
    virtual settings::SettingQueries& settingQueries() = 0;
    // These rows also hold the outbox write counts, so removing them all clears those counts for
    // every opening.
    virtual internal::SyncManagerSettingsQueries& syncManagerSettingsQueries() = 0;
    virtual bookmarks::SynchedBookmarkEntityQueries& synchedBookmarkEntityQueries() = 0;
    virtual passwords::SynchedPasswordEntityQueries& synchedPasswordEntityQueries() = 0;

protected:
    // Only implementations construct it, and the driver passed here is the one every inherited
    // transaction runs on.
    explicit SyncDatabase(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}
};

}  // namespace com::kurno::sync::store
