#pragma once

// One device of a profile for the bookmark sync tests: its own encrypted sync database, its
// host's bookmarks in memory (applying the engine's actions exactly as given), and a new
// synchronizer for every run against the reference server.

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "sync/platform/endpoint_url_provider.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/bookmarks/bookmarks_synchronizer.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/server/local_sync_server.h"

namespace com::kurno::sync::synchronization::impl::testing {

using ::kurno::testing::server::LocalSyncServer;

class BookmarksTestDevice {
public:
    BookmarksTestDevice(LocalSyncServer& server, const std::string& deviceId)
        : server_(server),
          db_(database_.open(store::testing::kDatabaseName, directory_.path())),
          profile_(std::make_shared<::kurno::testing::FakeProfileInfoProvider>(
              LocalSyncServer::kProfileId, LocalSyncServer::kToken, deviceId)),
          host_(std::make_shared<::kurno::testing::InMemoryDataProvider>()),
          performer_(std::make_shared<::kurno::testing::ApplyingActionsPerformer>(*host_)),
          actionsPerformer_(performer_) {}

    ::kurno::testing::InMemoryDataProvider& host() { return *host_; }
    const ::kurno::testing::InMemoryDataProvider& host() const { return *host_; }
    ::kurno::testing::ApplyingActionsPerformer& performer() { return *performer_; }
    sync::data::db::Database& database() { return database_; }
    // Another host in front of the one holding the bookmarks.
    void useActionsPerformer(std::shared_ptr<client::SyncActionsPerformer> performer) {
        actionsPerformer_ = std::move(performer);
    }

    sync::data::repository::internal::OffsetRepository offsets() const {
        return sync::data::repository::internal::OffsetRepository(db_->offsetQueries());
    }
    sync::data::repository::bookmarks::SynchedBookmarksRepository snapshot() const {
        return sync::data::repository::bookmarks::SynchedBookmarksRepository(
            db_->synchedBookmarkEntityQueries());
    }
    sync::data::repository::internal::SdkSettingsRepository sdkSettings() const {
        return sync::data::repository::internal::SdkSettingsRepository(db_->syncManagerSettingsQueries());
    }
    sync::data::repository::bookmarks::DeletedBookmarksRepository deletions() const {
        return sync::data::repository::bookmarks::DeletedBookmarksRepository(
            db_->deletedBookmarkEntityQueries());
    }

    // Built as the engine builds it for one run: fresh repositories over the device's database.
    std::shared_ptr<BookmarksSynchronizer> synchronizer(
        std::shared_ptr<merge::BookmarksMerger> merger = std::make_shared<merge::BookmarksMerger>()) {
        auto api = std::make_shared<sync::data::api::ProfileApiClient>(
            server_.client(), profile_,
            std::make_shared<sync::data::api::EndpointUrlProviderImpl>(server_.baseUrl()));
        return std::make_shared<BookmarksSynchronizer>(
            api, std::make_shared<sync::data::repository::internal::OffsetRepository>(offsets()),
            std::make_shared<sync::data::repository::bookmarks::SynchedBookmarksRepository>(snapshot()),
            host_, actionsPerformer_,
            std::make_shared<sync::data::repository::internal::SdkSettingsRepository>(sdkSettings()),
            std::make_shared<sync::data::repository::bookmarks::DeletedBookmarksRepository>(deletions()),
            std::make_shared<BookmarksServerStateCalculator>(), std::move(merger));
    }
    bool sync() { return synchronizer()->performSync(); }

    // The user deletes bookmarks: they leave the host's list and their ids are reported.
    void deleteOnHost(const std::vector<std::string>& uuids) {
        std::erase_if(host_->bookmarks, [&](const sync::data::entity::Bookmark& bookmark) {
            return std::find(uuids.begin(), uuids.end(), bookmark.uuid()) != uuids.end();
        });
        deletions().insert(uuids);
    }

    // The user changes a bookmark: the host keeps it in place with the new values.
    void editOnHost(const sync::data::entity::Bookmark& changed) {
        for (auto& bookmark : host_->bookmarks) {
            if (bookmark.uuid() == changed.uuid()) bookmark = changed;
        }
    }

    const sync::data::entity::Bookmark* onHost(const std::string& uuid) const {
        for (const auto& bookmark : host_->bookmarks) {
            if (bookmark.uuid() == uuid) return &bookmark;
        }
        return nullptr;
    }

    std::vector<std::string> snapshotUuids() const {
        std::vector<std::string> uuids;
        for (const auto& row : snapshot().getAll())
            uuids.push_back(row.uuid());
        return uuids;
    }

    // What two hosts must agree on: each bookmark's uuid, title, url, parent and order.
    using Shape = std::tuple<std::string, std::string, std::string, std::string, int32_t>;
    std::vector<Shape> treeShape() const {
        std::vector<Shape> shape;
        for (const auto& bookmark : host_->bookmarks) {
            shape.emplace_back(bookmark.uuid(), bookmark.title(), bookmark.url(),
                               bookmark.parentFolderUuid().value_or("null"), bookmark.order());
        }
        std::sort(shape.begin(), shape.end());
        return shape;
    }

private:
    LocalSyncServer& server_;
    store::testing::TemporaryDirectory directory_;
    sync::data::db::Database database_;
    std::shared_ptr<store::SyncDatabase> db_;
    std::shared_ptr<::kurno::testing::FakeProfileInfoProvider> profile_;
    std::shared_ptr<::kurno::testing::InMemoryDataProvider> host_;
    std::shared_ptr<::kurno::testing::ApplyingActionsPerformer> performer_;
    std::shared_ptr<client::SyncActionsPerformer> actionsPerformer_;
};

}  // namespace com::kurno::sync::synchronization::impl::testing
