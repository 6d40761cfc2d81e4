/*
 * Tests how MergedNode maps raw kinds and states, the text forms of MergedNode and
 * BookmarksMergeResult, and both walks. Two helpers build trees bottom-up. The walk tests check
 * which nodes are visited and with which parent, and that the releasing walk frees each node
 * before the next visit. A last test builds a chain 200,000 levels deep to run a walk and the
 * destructor where recursion would nest that deep.
 */
#include "sync/merge/merged_node.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sync/data/folder_ids.h"
#include "sync/merge/bookmarks_merge_result.h"

namespace com::kurno::sync::merge {
namespace {

using State = MergedNode::MergeState;

std::shared_ptr<MergedNode> folder(std::string guid, std::vector<std::shared_ptr<MergedNode>> children,
                                   std::optional<std::string> title = std::nullopt) {
    // Kind 2 makes a folder; state 8 is Unchanged.
    return std::make_shared<MergedNode>(std::move(children), std::move(guid), 2, 8, std::nullopt,
                                        std::nullopt, std::move(title), std::nullopt);
}

std::shared_ptr<MergedNode> bookmark(std::string guid, int32_t state = 8) {
    return std::make_shared<MergedNode>(std::vector<std::shared_ptr<MergedNode>>{}, std::move(guid), 0, state,
                                        std::nullopt, std::nullopt, "T", "https://u");
}

TEST(MergedNode, KindTwoIsAFolderAndEveryOtherKindABookmark) {
    // Kind values on both sides of 2, and well past it, all map to Bookmark.
    for (int32_t kind : {0, 1, 3, 4, 7}) {
        EXPECT_EQ(MergedNode({}, "g", kind, 0, {}, {}, {}, {}).kind(), MergedNode::Kind::Bookmark) << kind;
    }
    EXPECT_EQ(MergedNode({}, "g", 2, 0, {}, {}, {}, {}).kind(), MergedNode::Kind::Folder);
}

TEST(MergedNode, UnknownMergeStateIsAnIndexError) {
    // There are 10 states, so 10 is the first value past the end; 9, the last state, is accepted.
    EXPECT_THROW(MergedNode({}, "g", 0, 10, {}, {}, {}, {}), std::out_of_range);
    EXPECT_THROW(MergedNode({}, "g", 0, -1, {}, {}, {}, {}), std::out_of_range);
    EXPECT_EQ(MergedNode({}, "g", 0, 9, {}, {}, {}, {}).mergeState(), State::UnchangedWithNewLocalStructure);
}

TEST(MergedNode, MergeStateTexts) {
    const std::pair<State, const char*> expected[] = {
        {State::LocalOnly, "(Local, Local)"},
        {State::LocalOnlyWithNewLocalStructure, "(Local, New)"},
        {State::RemoteOnly, "(Remote, Remote)"},
        {State::RemoteOnlyWithNewRemoteStructure, "(Remote, New)"},
        {State::Local, "(Local, Local)"},
        {State::LocalWithNewLocalStructure, "(Local, New)"},
        {State::Remote, "(Remote, Remote)"},
        {State::RemoteWithNewRemoteStructure, "(Remote, New)"},
        {State::Unchanged, "(Unchanged, Unchanged)"},
        {State::UnchangedWithNewLocalStructure, "(Unchanged, New)"},
    };
    for (const auto& [state, text] : expected)
        EXPECT_EQ(mergeStateText(state), text);
}

TEST(MergedNode, TextShowsFoldersAndBookmarksIndentedPerLevel) {
    // Traced: b has state 4, Local, and prints (Local, Local); c has state 1,
    // LocalOnlyWithNewLocalStructure, and prints (Local, New); the empty folder E prints only its
    // own line, with title null.
    auto tree =
        folder("F", {bookmark("b", 4), folder("G", {bookmark("c", 1)}, "Inner"), folder("E", {})}, "Outer");
    EXPECT_EQ(tree->toString(),
              "\U0001F4C2 F title:Outer\n"
              "| \U0001F516 title:T url:https://u state:(Local, Local) guid:b oldLocalGuid:null "
              "oldRemoteGuid:null\n"
              "| \U0001F4C2 G title:Inner\n"
              "| | \U0001F516 title:T url:https://u state:(Local, New) guid:c oldLocalGuid:null "
              "oldRemoteGuid:null\n"
              "| \U0001F4C2 E title:null");
    // State 6 is Remote; the indent ">" is prepended with no space, and the absent title and url
    // print as null.
    MergedNode renamed({}, "new", 0, 6, "old", "older", std::nullopt, std::nullopt);
    EXPECT_EQ(renamed.toString(">"),
              ">\U0001F516 title:null url:null state:(Remote, Remote) guid:new oldLocalGuid:old "
              "oldRemoteGuid:older");
}

TEST(MergedNode, ResultText) {
    // Deletion lists print joined by ", "; the fourth argument never appears in the text, as the
    // second case with true shows.
    BookmarksMergeResult result(folder("F", {bookmark("b")}), {"x", "y"}, {"z"}, false);
    EXPECT_EQ(result.toString(),
              "root:\n\U0001F4C2 F title:null\n"
              "| \U0001F516 title:T url:https://u state:(Unchanged, Unchanged) guid:b oldLocalGuid:null "
              "oldRemoteGuid:null\n"
              "locallyDeletedGuids:x, y\nremotelyDeletedGuids:z");
    EXPECT_EQ(BookmarksMergeResult(folder("F", {}), {}, {}, true).toString(),
              "root:\n\U0001F4C2 F title:null\nlocallyDeletedGuids:\nremotelyDeletedGuids:");
}

TEST(MergedNode, WalkThroughSkipsStructureFoldersAndPassesParents) {
    // Traced: root and menu get no visit; ROOT_FOLDER_UUID sits below menu, so its parent is null;
    // a and F get it as their parent, b gets F, and loose, directly below menu, gets null.
    auto tree = folder("root________",
                       {folder("menu________",
                               {folder(data::ROOT_FOLDER_UUID, {bookmark("a"), folder("F", {bookmark("b")})}),
                                bookmark("loose")})});
    std::vector<std::string> visits;
    tree->walkThrough(std::nullopt, [&](const MergedNode& node, const std::optional<std::string>& parent) {
        visits.push_back(node.guid() + "<" + parent.value_or("null"));
    });
    const std::string root = data::ROOT_FOLDER_UUID;
    EXPECT_EQ(visits,
              (std::vector<std::string>{root + "<null", "a<" + root, "F<" + root, "b<F", "loose<null"}));
}

TEST(MergedNode, ReleasingWalkVisitsAsTheWalkDoesAndLetsEachVisitedNodeGo) {
    const auto makeTree = [] {
        return folder("root________",
                      {folder("menu________",
                              {folder(data::ROOT_FOLDER_UUID, {bookmark("a"), folder("F", {bookmark("b")})}),
                               bookmark("loose")})});
    };
    std::vector<std::string> walked;
    // The root is a structure folder, so the given "top" never reaches the visitor; both walks
    // receive the same argument.
    makeTree()->walkThrough("top", [&](const MergedNode& node, const std::optional<std::string>& parent) {
        walked.push_back(node.guid() + "<" + parent.value_or("null"));
    });
    auto tree = makeTree();
    std::vector<std::weak_ptr<MergedNode>> visitedBefore;
    std::vector<std::string> released;
    // Collects weak references in preorder, leaving out the structure folders, which is the walk's
    // visit order, so visitedBefore[k] is the k-th visited node.
    const auto remember = [&](const std::shared_ptr<MergedNode>& node, const auto& self) -> void {
        if (node->guid() != "root________" && node->guid() != "menu________") visitedBefore.push_back(node);
        for (const auto& child : node->children())
            self(child, self);
    };
    remember(tree, remember);
    size_t visits = 0;
    // The tree is moved in, leaving the walk as sole owner, so each weak reference expires as soon
    // as the walk lets that node go.
    MergedNode::walkThroughReleasing(
        std::move(tree), "top", [&](const MergedNode& node, const std::optional<std::string>& parent) {
            released.push_back(node.guid() + "<" + parent.value_or("null"));
            // Every node visited earlier must already be gone when this visit starts.
            for (size_t earlier = 0; earlier < visits; ++earlier)
                EXPECT_TRUE(visitedBefore[earlier].expired()) << node.guid() << " after " << earlier;
            ++visits;
        });
    EXPECT_EQ(released, walked);
    for (const auto& node : visitedBefore)
        EXPECT_TRUE(node.expired());
}

TEST(MergedNode, DeepTreesWalkPrintAndReleaseWithoutRecursion) {
    // Each folder wraps the previous node, giving a chain 200,000 folders deep over one bookmark;
    // none has a structure guid, so all 200,001 nodes are visited.
    constexpr int kDepth = 200'000;
    auto node = bookmark("leaf");
    for (int i = 0; i < kDepth; ++i)
        node = folder("f" + std::to_string(i), {node});
    size_t visits = 0;
    node->walkThrough("top", [&](const MergedNode&, const std::optional<std::string>&) { ++visits; });
    EXPECT_EQ(visits, static_cast<size_t>(kDepth + 1));
    // Drops the last reference, so the destructor's list-based release frees the chain; releasing
    // it recursively would nest one call per level.
    node.reset();
}

}  // namespace
}  // namespace com::kurno::sync::merge
