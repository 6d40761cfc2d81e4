#include "sync/synchronization/bookmarks/bookmarks_by_uuid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Bookmark;

Bookmark titled(const std::string& uuid, const std::string& title) {
    return Bookmark(uuid, title, "https://a.example/", std::nullopt, 1, 2, false, "root", 0);
}

std::vector<std::string> entriesOf(const BookmarksByUuid& bookmarks) {
    std::vector<std::string> entries;
    for (const auto& [uuid, bookmark] : bookmarks)
        entries.push_back(uuid + "=" + bookmark.title());
    return entries;
}

// Order of first put, the last value, and bookmarks taken out gone from lookups and iteration
// alike, through many puts and take-outs that make the index grow and fill with taken-out slots.
TEST(BookmarksByUuidTest, KeepsTheFirstPlaceAndTheLastValueAndForgetsWhatIsTakenOut) {
    BookmarksByUuid bookmarks;
    EXPECT_TRUE(bookmarks.put("b", titled("b", "1")));
    EXPECT_TRUE(bookmarks.put("a", titled("a", "1")));
    EXPECT_FALSE(bookmarks.put("b", titled("b", "2")));
    EXPECT_EQ(entriesOf(bookmarks), (std::vector<std::string>{"b=2", "a=1"}));

    std::vector<std::string> expected{"b=2", "a=1"};
    for (int i = 0; i < 300; ++i) {
        const std::string uuid = "u" + std::to_string(i);
        bookmarks.put(uuid, titled(uuid, "t"));
        if (i % 3 == 0) {
            EXPECT_TRUE(bookmarks.erase(uuid));
        } else {
            expected.push_back(uuid + "=t");
        }
    }
    EXPECT_FALSE(bookmarks.erase("u0"));
    EXPECT_TRUE(bookmarks.erase("a"));
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(entriesOf(bookmarks), expected);
    EXPECT_EQ(bookmarks.size(), expected.size());
    EXPECT_EQ(bookmarks.find("u0"), nullptr);
    EXPECT_FALSE(bookmarks.contains("a"));
    ASSERT_NE(bookmarks.find("u299"), nullptr);
    EXPECT_EQ(bookmarks.find("u299")->uuid(), "u299");
    EXPECT_TRUE(bookmarks.put("a", titled("a", "3")));
    EXPECT_EQ(entriesOf(bookmarks).back(), "a=3");
}

TEST(BookmarksByUuidTest, ABookmarkGoesOnlyUnderItsOwnUuid) {
    BookmarksByUuid bookmarks;
    EXPECT_THROW(bookmarks.put("other", titled("b", "1")), std::invalid_argument);
    EXPECT_TRUE(bookmarks.empty());
}

// One side shares the other's bookmark only when it is equal, and keeps it when the other side
// takes it out.
TEST(BookmarksByUuidTest, EqualBookmarksAreSharedAndOutliveTheMapTheyCameFrom) {
    BookmarksByUuid host;
    host.put("a", titled("a", "1"));
    host.put("b", titled("b", "1"));
    EXPECT_EQ(host.sharedEqualTo(titled("b", "2")), nullptr);
    EXPECT_EQ(host.sharedEqualTo(titled("c", "1")), nullptr);
    const auto shared = host.sharedEqualTo(titled("a", "1"));
    ASSERT_EQ(shared.get(), host.find("a"));

    BookmarksByUuid server;
    EXPECT_TRUE(server.put(shared));
    EXPECT_TRUE(host.erase("a"));
    ASSERT_NE(server.find("a"), nullptr);
    EXPECT_EQ(*server.find("a"), titled("a", "1"));
    EXPECT_EQ(entriesOf(server), std::vector<std::string>{"a=1"});
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
