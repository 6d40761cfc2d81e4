/*
 * Checks that linkedFunctions reaches the merge library even though this program itself exports
 * extern C functions named init and merge. The host versions count their calls. The test requires
 * the table's pointers to differ from them, a real merge of two one-bookmark trees to keep both
 * bookmarks, and the counter to stay at zero.
 */
#include "sync/merge/dogear_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "sync/data/folder_ids.h"
#include "sync/merge/bookmarks_merger.h"

// This test program stands for a host process that defines, and exports, functions named like
// the merge library's: "init" and "merge" are common names in a browser's own code.
namespace {
// Any nonzero value means some call reached the host's definition instead of the library's.
std::atomic<int> hostFunctionCalls{0};
}  // namespace

// Exported with default visibility, so it is present in the process's global symbol scope.
extern "C" __attribute__((visibility("default"))) void init(void) {
    ++hostFunctionCalls;
}

extern "C" __attribute__((visibility("default"))) dogear_merge_result merge(void) {
    ++hostFunctionCalls;
    return dogear_merge_result{};
}

namespace com::kurno::sync::merge {
namespace {

using data::entity::Bookmark;

// Collects every guid in preorder, the root included.
void collectGuids(const MergedNode& node, std::vector<std::string>& guids) {
    guids.push_back(node.guid());
    for (const auto& child : node.children())
        collectGuids(*child, guids);
}

TEST(DogearBinding, TheMergeReachesTheMergeLibraryEvenWhereTheHostDefinesItsNames) {
    const auto& functions = ::dogear::linkedFunctions();
    // Different addresses show that the lookup did not settle on the host's definitions.
    EXPECT_NE(functions.init, &::init);
    EXPECT_NE(functions.merge, &::merge);

    const std::vector<Bookmark> local = {
        Bookmark(data::ROOT_FOLDER_UUID, "Bookmarks", "", std::nullopt, 10, 10, true, std::nullopt, 0),
        Bookmark("b1", "Local", "https://local.example/", std::nullopt, 20, 20, false, data::ROOT_FOLDER_UUID,
                 0)};
    const std::vector<Bookmark> remote = {
        Bookmark(data::ROOT_FOLDER_UUID, "Bookmarks", "", std::nullopt, 10, 10, true, std::nullopt, 0),
        Bookmark("b2", "Remote", "https://remote.example/", std::nullopt, 30, 30, false,
                 data::ROOT_FOLDER_UUID, 0)};
    const auto result = BookmarksMerger().mergeBookmarks(local, {}, remote, {}, 0);

    // Zero confirms that the merge above ran entirely inside the library.
    EXPECT_EQ(hostFunctionCalls, 0);
    ASSERT_TRUE(result->root());
    std::vector<std::string> guids;
    collectGuids(*result->root(), guids);
    EXPECT_NE(std::find(guids.begin(), guids.end(), "b1"), guids.end());
    EXPECT_NE(std::find(guids.begin(), guids.end(), "b2"), guids.end());
}

}  // namespace
}  // namespace com::kurno::sync::merge
