/*
 * Tests the order getSortedValues gives one side's bookmarks, the errors it throws, and utf16Less.
 * Each table case is turned into a map with mapOf, and the resulting uuids are joined into one
 * string, so a whole order is checked in a single comparison. Case names go into the failure
 * output to show which row broke.
 */
#include "sync/synchronization/bookmarks/bookmarks_tree_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sync/synchronization/bookmarks/bookmark_tree_test_support.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Bookmark;
using testing::mapOf;

Bookmark treeFolder(const std::string& uuid, std::optional<std::string> parent) {
    return Bookmark(uuid, "Folder " + uuid, "", std::nullopt, 1, 2, true, std::move(parent), 0);
}

// The title and url contain "Secret" so the error cases can show that neither one reaches the
// message, which holds only the mask.
Bookmark treeBookmark(const std::string& uuid, std::optional<std::string> parent) {
    return Bookmark(uuid, "Title-Secret " + uuid, "https://secret.example/" + uuid, std::nullopt, 1, 2, false,
                    std::move(parent), 0);
}

// Uuids are joined with single spaces and no leading space, so an empty result gives "", which
// matches the "empty" case.
std::string uuidsOf(const std::vector<Bookmark>& bookmarks) {
    std::string out;
    for (const Bookmark& each : bookmarks)
        out += (out.empty() ? "" : " ") + each.uuid();
    return out;
}

// The folders as the merge library needs them (parents first, siblings by uuid whatever the
// host's order), the other bookmarks after them in the host's order.
TEST(BookmarksTreeOrder, FoldersComeParentsFirstWithSiblingsByUuidThenTheRestInMapOrder) {
    // In "r b c c1 c2 x a", r is the only top folder, its folder children b and c follow by uuid,
    // and c's children c1 and c2 come next. The non-folders x and a follow all folders, in the
    // order the map yields them.
    const struct {
        const char* name;
        std::vector<Bookmark> input;
        const char* expected;
    } cases[] = {
        {"empty", {}, ""},
        {"siblings by uuid, children after their parent",
         {treeBookmark("x", "c"), treeFolder("c2", "c"), treeFolder("b", "r"), treeBookmark("a", "r"),
          treeFolder("c", "r"), treeFolder("r", std::nullopt), treeFolder("c1", "c")},
         "r b c c1 c2 x a"},
        {"a second top-level folder is kept",
         {treeFolder("z", std::nullopt), treeFolder("r", std::nullopt), treeBookmark("y", "z")},
         "r z y"},
        {"folders below a missing parent or on a cycle are dropped",
         {treeFolder("r", std::nullopt), treeFolder("lost", "nowhere"), treeFolder("p", "q"),
          treeFolder("q", "p"), treeBookmark("y", "r")},
         "r y"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(uuidsOf(getSortedValues(mapOf(each.input))), each.expected) << each.name;
}

// The texts of the state errors; a bookmark never shows more than the mask.
TEST(BookmarksTreeOrder, TreesTheMergeCannotTakeFailWithTheirStateError) {
    // When no folder exists at all the count reads [null]. When folders exist but all sit on a
    // cycle, it reads their number, 2.
    const struct {
        const char* name;
        std::vector<Bookmark> input;
        const char* message;
    } cases[] = {
        {"no folder at all",
         {treeBookmark("a", "r")},
         "Collection contains no folders, totalItemsCount=[1], foldersCount=[null]"},
        {"only folders on a cycle",
         {treeFolder("p", "q"), treeFolder("q", "p"), treeBookmark("a", "p")},
         "Collection contains no folders, totalItemsCount=[3], foldersCount=[2]"},
        {"parent missing",
         {treeFolder("r", std::nullopt), treeBookmark("a", "gone")},
         "Bookmark is not in a folder, bookmark=[<masked>]"},
        {"no parent",
         {treeFolder("r", std::nullopt), treeBookmark("a", std::nullopt)},
         "Bookmark is not in a folder, bookmark=[<masked>]"},
        {"parent dropped as an orphan",
         {treeFolder("r", std::nullopt), treeFolder("f", "gone"), treeBookmark("a", "f")},
         "Bookmark is not in a folder, bookmark=[<masked>]"},
    };
    for (const auto& each : cases) {
        try {
            getSortedValues(mapOf(each.input));
            // Reaching this line means nothing was thrown. An exception of any other type escapes
            // the loop and fails the test.
            ADD_FAILURE() << each.name << ": no failure";
        } catch (const BookmarksTreeStateException& failure) {
            EXPECT_EQ(std::string(failure.what()), each.message) << each.name;
        }
    }
}

// In UTF-8, F0 is greater than EF, so U+1F600 sorts after U+FF21 byte by byte. In UTF-16 its lead
// unit 0xD83D is below 0xFF21.
TEST(BookmarksTreeOrder, UuidsCompareAsUtf16CodeUnits) {
    // U+1F600 is a surrogate pair (0xD83D...) and so comes before U+FF21 in UTF-16, though its
    // UTF-8 bytes come after.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string fullwidthA = "\xEF\xBC\xA1";
    EXPECT_TRUE(utf16Less(emoji, fullwidthA));
    EXPECT_FALSE(utf16Less(fullwidthA, emoji));
    EXPECT_TRUE(utf16Less("a", "b"));
    EXPECT_TRUE(utf16Less("ab", "abc"));
    EXPECT_FALSE(utf16Less("abc", "abc"));
    // U+D7FF is a single unit, 0xD7FF, which is below the lead surrogate 0xD83D.
    EXPECT_TRUE(utf16Less("\xED\x9F\xBF", emoji));  // U+D7FF

    // The siblings of r end up ordered z (0x7A), then the emoji (0xD83D), then fullwidth A
    // (0xFF21).
    const auto sorted = getSortedValues(mapOf({treeFolder("r", std::nullopt), treeFolder(fullwidthA, "r"),
                                               treeFolder(emoji, "r"), treeFolder("z", "r")}));
    EXPECT_EQ(uuidsOf(sorted), "r z " + emoji + " " + fullwidthA);
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
