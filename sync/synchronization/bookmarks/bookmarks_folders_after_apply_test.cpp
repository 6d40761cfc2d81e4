/*
 * Table-driven checks of applyLeavesItemsWithoutFolder. Each row gives the host tree as a list,
 * the actions in order and the expected answer. The tree is turned into a BookmarksByUuid through
 * mapOf. Each row's name serves as both its test name and its printed form.
 */
#include "sync/synchronization/bookmarks/bookmarks_folders_after_apply.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sync/synchronization/bookmarks/bookmark_tree_test_support.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::entity::Bookmark;
using data::synchronization::ActionType;
using data::synchronization::BookmarkSyncAction;
using testing::kRoot;

// A folder differs from a link by its empty url and the true flag. Passing a null parent makes the
// root.
Bookmark folder(const std::string& uuid, std::optional<std::string> parent) {
    return Bookmark(uuid, "Folder " + uuid, "", std::nullopt, 1, 1, true, std::move(parent), 0);
}

// The url is built from the uuid so each link is distinct. Its parent may name a folder the host
// lacks.
Bookmark link(const std::string& uuid, const std::string& parent) {
    return Bookmark(uuid, "Link " + uuid, "https://" + uuid + ".example/", std::nullopt, 1, 1, false, parent,
                    0);
}

// A REPLACE action carrying the bookmark and its uuid, which the checker treats as placing that
// item under its parent.
BookmarkSyncAction put(const Bookmark& bookmark) {
    return {ActionType::REPLACE, bookmark.uuid(), bookmark};
}

// Carries no item, so the checker only records the uuid as removed.
BookmarkSyncAction removal(const std::string& uuid) {
    return {ActionType::DELETE, uuid, std::nullopt};
}

// One case, naming the host's tree as it is now, the actions in order, and whether the apply
// leaves an item without a folder.
struct ApplyCase {
    const char* name;
    std::vector<Bookmark> hostNow;
    std::vector<BookmarkSyncAction> actions;
    bool leavesItemsWithoutFolder;
};

// Lets gtest print a failing row by its name.
void PrintTo(const ApplyCase& row, std::ostream* out) {
    *out << row.name;
}

class BookmarksFoldersAfterApplyTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(BookmarksFoldersAfterApplyTest, FindsItemsTheActionsLeaveInNoFolder) {
    // The row's host tree is rebuilt into a map on each run, so no row sees another row's tree.
    EXPECT_EQ(applyLeavesItemsWithoutFolder(testing::mapOf(GetParam().hostNow), GetParam().actions),
              GetParam().leavesItemsWithoutFolder);
}

// Traced rows: X put into "old" and then "old" renamed to "new" passes, because the rename moves
// X's parent to "new". Z already under "gone", which is not a host folder, is skipped, so the row
// passes. Z put back under the root before "F" is removed is judged by its new placement, so the
// row passes. X put into "new" with no folder made fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookmarksFoldersAfterApplyTest,
    ::testing::Values(ApplyCase{"ItemPutIntoAFolderTheHostHolds",
                                {folder(kRoot, std::nullopt), folder("F", kRoot)},
                                {put(link("X", "F"))},
                                false},
                      ApplyCase{"ItemPutIntoAFolderTheHostNoLongerHolds",
                                {folder(kRoot, std::nullopt)},
                                {put(link("X", "F"))},
                                true},
                      ApplyCase{"ItemPutIntoAFolderPutBeforeIt",
                                {folder(kRoot, std::nullopt)},
                                {put(folder("F", kRoot)), put(link("X", "F"))},
                                false},
                      ApplyCase{"ItemPutIntoAFolderTheActionsRemove",
                                {folder(kRoot, std::nullopt), folder("F", kRoot)},
                                {put(link("X", "F")), removal("F")},
                                true},
                      ApplyCase{"HostItemLeftInAFolderTheActionsRemove",
                                {folder(kRoot, std::nullopt), folder("F", kRoot), link("Z", "F")},
                                {removal("F")},
                                true},
                      ApplyCase{"HostItemMovedOutOfAFolderTheActionsRemove",
                                {folder(kRoot, std::nullopt), folder("F", kRoot), link("Z", "F")},
                                {put(link("Z", kRoot)), removal("F")},
                                false},
                      ApplyCase{"HostItemInAFolderWhoseIdChanges",
                                {folder(kRoot, std::nullopt), folder("old", kRoot), link("Z", "old")},
                                {BookmarkSyncAction(ActionType::CHANGE_UUID, "old", folder("new", kRoot))},
                                false},
                      ApplyCase{"ItemPutIntoTheOldIdOfAFolderThatKeepsItsChildren",
                                {folder(kRoot, std::nullopt), folder("old", kRoot)},
                                {put(link("X", "old")),
                                 BookmarkSyncAction(ActionType::CHANGE_UUID, "old", folder("new", kRoot))},
                                false},
                      ApplyCase{"ItemPutIntoANewIdThatIsNeverMade",
                                {folder(kRoot, std::nullopt), folder("old", kRoot)},
                                {put(link("X", "new"))},
                                true},
                      ApplyCase{"HostItemAlreadyInNoFolder",
                                {folder(kRoot, std::nullopt), link("Z", "gone")},
                                {put(link("X", kRoot))},
                                false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
