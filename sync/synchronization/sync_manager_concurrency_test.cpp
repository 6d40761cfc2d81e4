// Two engines in one process, each on its own thread, as a browser with two profiles runs them:
// both merge bookmarks at the same time through the one merge library.

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/folder_ids.h"
#include "sync/synchronization/engine_test_support.h"
#include "sync/synchronization/sync_manager.h"

namespace {

using com::kurno::sync::data::entity::Bookmark;
using com::kurno::sync::data::synchronization::SyncScope;
using com::kurno::sync::synchronization::testing::EngineDevice;
using com::kurno::sync::synchronization::testing::LocalSyncServer;

constexpr int kRounds = 6;
constexpr int kBookmarksPerProfile = 150;

// One browser profile: its own identity on the server, its own database and host tree, whose
// uuids all start with the profile's prefix.
struct Profile {
    Profile(LocalSyncServer& server, int64_t id, const std::string& token, std::string uuidPrefix)
        : profileId(id), prefix(std::move(uuidPrefix)), device(server, prefix + "-device") {
        device.profile =
            std::make_shared<kurno::testing::FakeProfileInfoProvider>(id, token, prefix + "-device");
        const std::string root = com::kurno::sync::data::ROOT_FOLDER_UUID;
        const std::string bar = com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID;
        device.data->bookmarks = com::kurno::sync::synchronization::testing::rootAndBar();
        device.data->bookmarks.emplace_back(prefix + "-folder", "Folder", "", std::nullopt, 10, 10, true, bar,
                                            0);
        for (int i = 0; i < kBookmarksPerProfile; ++i)
            add(i);
    }

    void add(int index) {
        const std::string uuid = prefix + "-" + std::to_string(index);
        device.data->bookmarks.emplace_back(uuid, "Title " + uuid, "https://" + uuid + ".example/",
                                            std::nullopt, 20 + index, 20 + index, false, prefix + "-folder",
                                            index);
    }

    std::set<std::string> hostUuids() const {
        std::set<std::string> uuids;
        for (const Bookmark& bookmark : device.data->bookmarks)
            uuids.insert(bookmark.uuid());
        return uuids;
    }

    std::set<std::string> serverUuids(LocalSyncServer& server) const {
        std::set<std::string> uuids;
        for (const auto& item : server.state().items(profileId, "bookmark"))
            if (!item.isDeleted) uuids.insert(item.uuid);
        return uuids;
    }

    const int64_t profileId;
    const std::string prefix;
    EngineDevice device;
    std::vector<std::string> failures;
};

// The reference server's HTTP library (not instrumented) fills a table of its own at the first
// request the process serves, on one of its worker threads, and later workers read it without a
// lock ThreadSanitizer can see. Served once by a server that is gone (its threads joined) before
// the test's server starts, the table is filled before any of the test's threads exist.
void letTheHttpLibraryFillItsTables() {
    LocalSyncServer server;
    server.client()->post(server.baseUrl() + "/profile_check_encryption", "{}");
}

// Each engine is built, used and dropped on its own thread, as the engine's per-thread state asks.
// Every round both add a bookmark and sync at the same moment; each profile's merge must see only
// its own trees, so the server ends up holding exactly each host's bookmarks.
TEST(SyncManagerConcurrencyTest, TwoEnginesOnTwoThreadsMergeBookmarksAtOnceWithoutMixingTheirTrees) {
    letTheHttpLibraryFillItsTables();
    LocalSyncServer server;
    constexpr int64_t kOtherProfileId = LocalSyncServer::kProfileId + 1;
    const std::string otherToken = "token-other-profile";
    server.state().addProfile(kOtherProfileId, otherToken);
    Profile first(server, LocalSyncServer::kProfileId, LocalSyncServer::kToken, "one");
    Profile second(server, kOtherProfileId, otherToken, "two");
    std::barrier together(2);

    const auto browse = [&together](Profile& profile) {
        const auto manager = profile.device.createManager();
        for (int round = 0; round < kRounds; ++round) {
            profile.add(kBookmarksPerProfile + round);
            together.arrive_and_wait();
            const auto results = manager->sync({SyncScope::BOOKMARKS});
            for (const auto& result : results.scopeResults()) {
                if (!result.isSuccessful()) profile.failures.push_back(result.toString());
            }
        }
        profile.device.manager.reset();
        com::kurno::sync::client::setLogger(nullptr);
    };
    std::thread one(browse, std::ref(first));
    std::thread two(browse, std::ref(second));
    one.join();
    two.join();

    Profile* const profiles[] = {&first, &second};
    for (Profile* profile : profiles) {
        EXPECT_TRUE(profile->failures.empty()) << profile->prefix << ": " << profile->failures.front();
        EXPECT_EQ(profile->serverUuids(server), profile->hostUuids()) << profile->prefix;
        EXPECT_EQ(profile->hostUuids().size(), 3u + kBookmarksPerProfile + kRounds) << profile->prefix;
    }
}

}  // namespace
