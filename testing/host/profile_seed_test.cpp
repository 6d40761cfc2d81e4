/*
 * Tests that seedProfile builds a bookmark tree with the root folder and the bar first, every
 * parent listed before its children, and orders distinct under each parent. Further checks: the
 * nesting depth lies between 3 and kMaxSeedFolderDepth, the sizes fix how many items each kind
 * gets, and the seed alone decides their content. The last test installs a seeded profile into an
 * InMemoryDataProvider and FakeClientSettings, runs editProfile on them, and checks both the
 * changed data and the notices the edit returns for each kind.
 */
#include "testing/host/profile_seed.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "sync/data/folder_ids.h"
#include "testing/host/profile_edits.h"

namespace {

using com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID;
using com::kurno::sync::data::ROOT_FOLDER_UUID;
using com::kurno::sync::data::entity::Bookmark;
using com::kurno::sync::data::synchronization::ActionType;
using kurno::testing::editProfile;
using kurno::testing::FakeClientSettings;
using kurno::testing::InMemoryDataProvider;
using kurno::testing::ProfileSizes;
using kurno::testing::SeedDevice;
using kurno::testing::seedProfile;

// A fixed clock, so every seeded creation time can be checked to fall strictly before it.
constexpr int64_t kNow = 1765000000000;
const SeedDevice kDevice{"device-A", "Laptop"};

// Pools the uuids of four item kinds into one set, so that the overlap between two seeds can be
// counted with a single lookup per uuid.
std::set<std::string> uuidsOf(const kurno::testing::SeededProfile& profile) {
    std::set<std::string> uuids;
    for (const auto& item : profile.bookmarks)
        uuids.insert(item.uuid());
    for (const auto& item : profile.history)
        uuids.insert(item.uuid());
    for (const auto& item : profile.passwords)
        uuids.insert(item.uuid());
    for (const auto& item : profile.tabs)
        uuids.insert(item.uuid());
    return uuids;
}

TEST(ProfileSeedTest, TheBookmarkTreeIsWellFormedAndNested) {
    const auto profile = seedProfile({.bookmarks = 500, .folders = 60}, 7, kDevice, kNow);
    // Two fixed folders (root and bar) come before the sized items: 2 + 60 + 500 = 562 entries.
    ASSERT_EQ(profile.bookmarks.size(), 2u + 60 + 500);
    EXPECT_EQ(profile.bookmarks[0].uuid(), ROOT_FOLDER_UUID);
    EXPECT_FALSE(profile.bookmarks[0].parentFolderUuid().has_value());
    EXPECT_EQ(profile.bookmarks[1].uuid(), DESKTOP_BOOKMARKS_BAR_UUID);
    EXPECT_EQ(profile.bookmarks[1].parentFolderUuid(), ROOT_FOLDER_UUID);

    // Only folders enter depthOf, starting with the root at depth 0; finding a bookmark's parent
    // here therefore proves the parent is a folder listed earlier.
    std::map<std::string, int> depthOf{{ROOT_FOLDER_UUID, 0}};
    std::map<std::string, std::set<int32_t>> ordersUnder;
    int deepest = 0;
    // Starts past the root, whose missing parent was checked above.
    for (size_t i = 1; i < profile.bookmarks.size(); ++i) {
        const Bookmark& bookmark = profile.bookmarks[i];
        ASSERT_TRUE(bookmark.parentFolderUuid().has_value()) << bookmark.uuid();
        const auto parent = depthOf.find(*bookmark.parentFolderUuid());
        ASSERT_NE(parent, depthOf.end()) << "a parent comes before its children: " << bookmark.uuid();
        // set::insert yields false for an order already taken under the same parent.
        EXPECT_TRUE(ordersUnder[parent->first].insert(bookmark.order()).second) << "orders are distinct";
        EXPECT_LT(bookmark.createdAtMs(), kNow);
        EXPECT_LE(bookmark.createdAtMs(), bookmark.updatedAtMs());
        if (bookmark.isFolder()) {
            // A folder's depth is its parent's plus one, e.g. a folder inside the bar (depth 1)
            // gets depth 2.
            depthOf[bookmark.uuid()] = parent->second + 1;
            deepest = std::max(deepest, parent->second + 1);
        } else {
            EXPECT_FALSE(bookmark.url().empty());
        }
    }
    // At least three levels, e.g. root (0), bar (1), a folder (2), a folder inside it (3).
    EXPECT_GE(deepest, 3);
    EXPECT_LE(deepest, kurno::testing::kMaxSeedFolderDepth);
    for (const auto& [parent, orders] : ordersUnder) {
        // The set is sorted, so rbegin is the largest order; three distinct orders 0, 1, 2 give a
        // largest of 2 = size - 1.
        EXPECT_EQ(*orders.rbegin(), static_cast<int32_t>(orders.size()) - 1)
            << "orders run 0..n-1 under " << parent;
    }
}

TEST(ProfileSeedTest, SizesAndSeedsDecideTheProfile) {
    const ProfileSizes sizes{.bookmarks = 40,
                             .folders = 5,
                             .history = 300,
                             .passwords = 9,
                             .tabs = 4,
                             .allowedPopupWebsites = 6,
                             .allowedHttpWebsites = 3};
    // Seed 1; the same call repeated below must give equal data.
    const auto first = seedProfile(sizes, 1, kDevice, kNow);
    EXPECT_EQ(first.history.size(), 300u);
    EXPECT_EQ(first.passwords.size(), 9u);
    EXPECT_EQ(first.tabs.size(), 4u);
    EXPECT_EQ(first.allowedPopupWebsites.size(), 6u);
    EXPECT_EQ(first.allowedHttpWebsites.size(), 3u);
    for (const auto& tab : first.tabs)
        EXPECT_EQ(tab.deviceUuid(), "device-A");
    // The seeded settings leave both on-exit clean-ups off.
    EXPECT_FALSE(first.settings.clearHistoryOnExitEnabled);
    EXPECT_FALSE(first.settings.closeNormalTabsOnExitEnabled);

    const auto again = seedProfile(sizes, 1, kDevice, kNow);
    EXPECT_EQ(again.bookmarks, first.bookmarks);
    EXPECT_EQ(again.passwords, first.passwords);
    EXPECT_EQ(again.settings, first.settings);

    // A different seed with the same sizes, device and time, to show the seed changes every
    // generated uuid.
    const auto other = seedProfile(sizes, 2, kDevice, kNow);
    const auto firstIds = uuidsOf(first);
    size_t shared = 0;
    for (const auto& uuid : uuidsOf(other))
        shared += firstIds.count(uuid);
    // Only the root and bar uuids are fixed, so they are the two matches; any other match would
    // mean seeds share random uuids.
    EXPECT_EQ(shared, 2u) << "only the root folder and the bar are common";
}

TEST(ProfileEditsTest, EditsChangeTheDataAndTellWhatTheHostMustReport) {
    InMemoryDataProvider data;
    FakeClientSettings settings;
    kurno::testing::installProfile(
        seedProfile({.bookmarks = 20, .folders = 2, .history = 50}, 3, kDevice, kNow), data, settings);
    const auto bookmarksBefore = data.bookmarks.size();
    const auto historyBefore = data.history.size();
    // The edits are stamped kNow + 5, so bookmarks touched by them can be told apart by
    // updatedAtMs alone.
    const auto notices = editProfile(data, settings, 13, 9, kDevice, kNow + 5);

    // One description per edit, 13 in all.
    EXPECT_EQ(notices.descriptions.size(), 13u);
    EXPECT_EQ(data.bookmarks.size(), bookmarksBefore) << "one added, one deleted";
    ASSERT_EQ(notices.deletedBookmarks.size(), 1u);
    for (const auto& bookmark : data.bookmarks)
        EXPECT_NE(bookmark.uuid(), notices.deletedBookmarks[0]);
    EXPECT_EQ(data.history.size(), historyBefore);
    // History keeps its size while reporting one REPLACE followed by one DELETE, in that order.
    ASSERT_EQ(notices.history.size(), 2u);
    EXPECT_EQ(notices.history[0].actionType(), ActionType::REPLACE);
    EXPECT_EQ(notices.history[1].actionType(), ActionType::DELETE);
    EXPECT_EQ(notices.deletedPasswords.size(), 1u);
    EXPECT_EQ(notices.tabs.size(), 2u);
    EXPECT_EQ(notices.allowedPopupWebsites.size(), 1u);
    EXPECT_EQ(notices.allowedHttpWebsites.size(), 1u);
    EXPECT_EQ(notices.changedSettings.size(), 1u);
    // Counts bookmarks whose update time is exactly the edit time; seeded times are all before
    // kNow, so none can match by chance.
    size_t changedNow = 0;
    for (const auto& bookmark : data.bookmarks)
        changedNow += bookmark.updatedAtMs() == kNow + 5;
    EXPECT_EQ(changedNow, 2u) << "the added and the renamed bookmark carry the edit's time";
}

}  // namespace
