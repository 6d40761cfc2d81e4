/*
 * Tests getSortedValues: folders come first with parents before children and siblings ordered by
 * uuid, and the remaining bookmarks follow in map order. Also checks the exact state-error texts
 * for trees it rejects, and utf16Less ordering. The helpers build folders and bookmarks that
 * differ only in the folder flag, title and url, and insert them into a map in the given order.
 */
#include "sync/synchronization/impl/bookmarks_tree_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Bookmark;

Bookmark folder(const std::string& uuid, std::optional<std::string> parent) {
    return Bookmark(uuid, "Folder " + uuid, "", std::nullopt, 1, 2, true, std::move(parent), 0);
}

Bookmark bookmark(const std::string& uuid, std::optional<std::string> parent) {
    return Bookmark(uuid, "Title-Secret " + uuid, "https://secret.example/" + uuid, std::nullopt, 1, 2, false,
                    std::move(parent), 0);
}

// Insertion order here is the host's order, which non-folder bookmarks keep in the result.
BookmarksByUuid mapOf(const std::vector<Bookmark>& bookmarks) {
    BookmarksByUuid map;
    for (const Bookmark& each : bookmarks)
        map.put(each.uuid(), each);
    return map;
}

// Joining uuids with single spaces lets a single string comparison check the whole order.
std::string uuidsOf(const std::vector<Bookmark>& bookmarks) {
    std::string out;
    for (const Bookmark& each : bookmarks)
        out += (out.empty() ? "" : " ") + each.uuid();
    return out;
}

// The folders as the merge library needs them (parents first, siblings by uuid whatever the
// host's order), the other bookmarks after them in the host's order.
TEST(BookmarksTreeOrder, FoldersComeParentsFirstWithSiblingsByUuidThenTheRestInMapOrder) {
    // In the second case, r has no parent and comes first. Its child folders b and c follow in
    // uuid order, then c's children c1 and c2. The bookmarks x and a come last, in input order.
    // Two top-level folders are ordered by uuid, r before z.
    const struct {
        const char* name;
        std::vector<Bookmark> input;
        const char* expected;
    } cases[] = {
        {"empty", {}, ""},
        {"siblings by uuid, children after their parent",
         {bookmark("x", "c"), folder("c2", "c"), folder("b", "r"), bookmark("a", "r"), folder("c", "r"),
          folder("r", std::nullopt), folder("c1", "c")},
         "r b c c1 c2 x a"},
        {"a second top-level folder is kept",
         {folder("z", std::nullopt), folder("r", std::nullopt), bookmark("y", "z")},
         "r z y"},
        {"folders below a missing parent or on a cycle are dropped",
         {folder("r", std::nullopt), folder("lost", "nowhere"), folder("p", "q"), folder("q", "p"),
          bookmark("y", "r")},
         "r y"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(uuidsOf(getSortedValues(mapOf(each.input))), each.expected) << each.name;
}

// The texts of the state errors; a bookmark never shows more than the mask.
TEST(BookmarksTreeOrder, TreesTheMergeCannotTakeFailWithTheirStateError) {
    // With no folder at all, foldersCount prints null, but the cycle case reports 2 even though
    // both folders are then dropped. Every bookmark error prints the mask instead of the bookmark.
    const struct {
        const char* name;
        std::vector<Bookmark> input;
        const char* message;
    } cases[] = {
        {"no folder at all",
         {bookmark("a", "r")},
         "Collection contains no folders, totalItemsCount=[1], foldersCount=[null]"},
        {"only folders on a cycle",
         {folder("p", "q"), folder("q", "p"), bookmark("a", "p")},
         "Collection contains no folders, totalItemsCount=[3], foldersCount=[2]"},
        {"parent missing",
         {folder("r", std::nullopt), bookmark("a", "gone")},
         "Bookmark is not in a folder, bookmark=[<masked>]"},
        {"no parent",
         {folder("r", std::nullopt), bookmark("a", std::nullopt)},
         "Bookmark is not in a folder, bookmark=[<masked>]"},
        {"parent dropped as an orphan",
         {folder("r", std::nullopt), folder("f", "gone"), bookmark("a", "f")},
         "Bookmark is not in a folder, bookmark=[<masked>]"},
    };
    for (const auto& each : cases) {
        try {
            getSortedValues(mapOf(each.input));
            // Reached only when nothing is thrown. Any other exception type escapes the loop and
            // fails the test.
            ADD_FAILURE() << each.name << ": no failure";
        } catch (const BookmarksTreeStateException& failure) {
            EXPECT_EQ(std::string(failure.what()), each.message) << each.name;
        }
    }
}

TEST(BookmarksTreeOrder, UuidsCompareAsUtf16CodeUnits) {
    // U+1F600 is a surrogate pair (0xD83D...) and so comes before U+FF21 in UTF-16, though its
    // UTF-8 bytes come after.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string fullwidthA = "\xEF\xBC\xA1";
    EXPECT_TRUE(utf16Less(emoji, fullwidthA));
    EXPECT_FALSE(utf16Less(fullwidthA, emoji));
    // A proper prefix sorts first, and equal strings are not less.
    EXPECT_TRUE(utf16Less("a", "b"));
    EXPECT_TRUE(utf16Less("ab", "abc"));
    EXPECT_FALSE(utf16Less("abc", "abc"));
    // The last code point below the surrogate range still sorts before the emoji's surrogate pair.
    EXPECT_TRUE(utf16Less("\xED\x9F\xBF", emoji));  // U+D7FF

    const auto sorted = getSortedValues(
        mapOf({folder("r", std::nullopt), folder(fullwidthA, "r"), folder(emoji, "r"), folder("z", "r")}));
    // r comes first as the parent. Among its children, z sorts before both non-ASCII uuids, and
    // the emoji precedes the fullwidth letter under UTF-16 order.
    EXPECT_EQ(uuidsOf(sorted), "r z " + emoji + " " + fullwidthA);
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
