// Every merge rule as one row: both sides in tree notation (see merge_driver.h), and the merged
// menu contents with each node's state, plus the deletions each side must apply.
// States: LO LocalOnly, LON ...WithNewLocalStructure, RO RemoteOnly, RON ...WithNewRemoteStructure,
// L Local, LN, R Remote, RN, U Unchanged, UN. "<x" names the node's old local guid.
#include <gtest/gtest.h>

#include "dogear/testing/merge_driver.h"

namespace kurno::dogear::testing {
namespace {

// One merge rule as data: both sides and their deletion lists go in as text, and the merged menu
// contents and both deletion lists come back as text compared exactly, so the order of children
// and of deletions is part of each expectation.
struct Scenario {
    const char* name;
    const char* local;
    // Guids separated by spaces, split by parseList; an empty string means no deletions.
    const char* localDeletions;
    const char* remote;
    const char* remoteDeletions;
    // Expected treeText of the menu's contents: guid, ':' and state code, then '=' title and '^'
    // url only where they differ from the notation's defaults, '<' the old local guid, and braces
    // holding a folder's children.
    const char* merged;
    // Guids the local side must delete, joined by single spaces in result order.
    const char* deleteLocally;
    const char* deleteRemotely;
    // Expected has_unmerged_nodes; among the rows only the duplicate-guid one sets it.
    bool unmerged = false;
};

// In the notation '*' marks an item changed since the last sync, '@n' its age where smaller is
// newer, and '>g' an explicit parent. In BothChangedNewerLocalWins both titles changed and the
// local age 5 beats the remote 9, so the node takes Mine with state L; with equal ages, 5 and 5,
// the remote side wins instead. In NeitherChangedNewerWins nothing changed, yet age 1 still beats
// age 2.
const Scenario kScenarios[] = {
    {"IdenticalTreesStayUnchanged", "R{a b}", "", "R{a b}", "", "R:U{a:U b:U}", "", ""},
    {"NewLocalItemGoesToServer", "R{a n*}", "", "R{a}", "", "R:U{a:U n:LO}", "", ""},
    {"NewRemoteItemComesToLocal", "R{a}", "", "R{a n*}", "", "R:U{a:U n:RO}", "", ""},
    {"ChangedLocalTitleWinsOverUnchanged", "R{a*=New}", "", "R{a}", "", "R:U{a:L=New}", "", ""},
    {"ChangedRemoteTitleWinsOverUnchanged", "R{a}", "", "R{a*=New}", "", "R:U{a:R=New}", "", ""},
    {"BothChangedNewerLocalWins", "R{a*=Mine@5}", "", "R{a*=Theirs@9}", "", "R:U{a:L=Mine}", "", ""},
    {"BothChangedNewerRemoteWins", "R{a*=Mine@9}", "", "R{a*=Theirs@5}", "", "R:U{a:R=Theirs}", "", ""},
    {"BothChangedSameAgeServerWins", "R{a*=Mine@5}", "", "R{a*=Theirs@5}", "", "R:U{a:R=Theirs}", "", ""},
    {"UrlFollowsTheWinner", "R{a*^https://mine}", "", "R{a^https://theirs}", "", "R:U{a:L^https://mine}", "",
     ""},
    {"NeitherChangedNewerWins", "R{a=Mine@1}", "", "R{a=Theirs@2}", "", "R:U{a:L=Mine}", "", ""},
    {"LocalMoveWins", "R{F{} G{a*}}", "", "R{F{a} G{}}", "", "R:U{F:U{} G:U{a:L}}", "", ""},
    {"RemoteMoveWins", "R{F{a} G{}}", "", "R{F{} G{a*}}", "", "R:U{F:U{} G:U{a:R}}", "", ""},
    {"MovesOnBothSidesNewerWins", "R{F{a*@3} G{}}", "", "R{F{} G{a*@7}}", "", "R:U{F:U{a:L} G:U{}}", "", ""},
    {"CrossedFolderMovesDoNotLoop", "R{B{A*{}}}", "", "R{A{B*{}}}", "", "R:U{A:LN{B:R{}}}", "", ""},
    {"LocalDeletionReachesServer", "R{}", "a", "R{a}", "", "R:U{}", "", "a"},
    {"RemoteDeletionReachesLocal", "R{a}", "", "R{}", "a", "R:U{}", "a", ""},
    {"ChangedLocalBookmarkRevivesOverRemoteDeletion", "R{a*}", "", "R{}", "a", "R:U{a:LO}", "", ""},
    {"ChangedRemoteBookmarkRevivesOverLocalDeletion", "R{}", "a", "R{a*}", "", "R:U{a:RO}", "", ""},
    {"FolderDeletionListsEveryDescendant", "R{F{a G{b}}}", "", "R{}", "F", "R:U{}", "F a G b", ""},
    {"FolderDeletionListsUnreportedRemoteDescendants", "R{}", "F", "R{F{a G{b}}}", "", "R:U{}", "",
     "F a G b"},
    {"ChangedDescendantsMoveToNearestSurvivingFolder", "R{F{a b* G{c*}}}", "", "R{}", "F", "R:U{b:LON c:LON}",
     "F a G", ""},
    {"ChangedFolderStaysDeleted", "R{F*{a}}", "", "R{}", "F", "R:U{}", "F a", ""},
    {"NewItemInDeletedFolderSurvives", "R{}", "F a", "R{F{a n*}}", "", "R:U{n:RON}", "", "F a"},
    {"ChangedFolderInsideDeletedFolderSurvives", "R{}", "F", "R{F{G*{a b*}}}", "", "R:U{G:RON{b:RO}}", "",
     "F a"},
    {"FolderMovedOutBeforeDeletionSurvives", "R{F{G{b}}}", "", "R{G*{b}}", "F", "R:U{G:R{b:U}}", "F", ""},
    {"TopLevelFolderIsNeverDeleted", "R{a}", "", "", "R", "R:LO{a:LO}", "", ""},
    {"StructureFoldersAreNeverDeleted", "R{}", "menu________ root________", "R{}", "menu________", "R:U{}",
     "", ""},
    {"UnknownLocalDeletionGoesToServer", "R{}", "gone", "R{}", "", "R:U{}", "", "gone"},
    {"UnknownServerDeletionIsNotSentBack", "R{}", "", "R{}", "gone", "R:U{}", "gone", ""},
    {"DeletionOnBothSidesIsListedOnce", "R{}", "gone", "R{}", "gone", "R:U{}", "gone", ""},
    {"DeletionOfAnItemTheSideStillHoldsIsIgnored", "R{a}", "a", "R{a}", "", "R:U{a:U}", "", ""},
    {"NewItemsAlikeAreDeduplicated", "R{x*=Same^s}", "", "R{y*=Same^s}", "", "R:U{y:R=Same^s<x}", "", ""},
    {"DeduplicatedFoldersLetTheirContentsMatch", "R{A*=Dir{x*=S^u}}", "", "R{B*=Dir{y*=S^u}}", "",
     "R:U{B:R=Dir<A{y:R=S^u<x}}", "", ""},
    {"DeduplicationIsOneToOne", "R{x1*=S^u x2*=S^u}", "", "R{y*=S^u}", "", "R:U{y:R=S^u<x1 x2:LO=S^u}", "",
     ""},
    {"NoDeduplicationUnderDifferentParents", "R{F{x*=S^u} G{}}", "", "R{F{} G{y*=S^u}}", "",
     "R:U{F:U{x:LO=S^u} G:U{y:RO=S^u}}", "", ""},
    {"NoDeduplicationOfDifferentUrls", "R{x*=S^u1}", "", "R{y*=S^u2}", "", "R:U{y:RO=S^u2 x:LO=S^u1}", "",
     ""},
    {"NoDeduplicationOfDifferentKinds", "R{x*=S{}}", "", "R{y*=S^S}", "", "R:U{y:RO=S^S x:LO=S{}}", "", ""},
    {"NoDeduplicationOfAnItemTheOtherSideDeleted", "R{x*=S^u}", "y", "R{y*=S^u}", "",
     "R:U{y:RO=S^u x:LO=S^u}", "", ""},
    {"OrphanHangsFromTheMenu", "R{} x*>nowhere", "", "R{}", "", "R:U{} x:LON", "", ""},
    {"OrphanFindsItsParentOnTheOtherSide", "R{} x*>F", "", "R{F{}}", "", "R:U{F:RO{x:LO}}", "", ""},
    {"ItemUnderABookmarkHangsFromTheMenu", "R{a} x*>a", "", "R{a}", "", "R:U{a:U} x:LON", "", ""},
    {"ParentsMayFollowTheirChildren", "R{} C*>B B*>A{} A*{}", "", "R{}", "", "R:U{} A:LO{B:LO{C:LO}}", "",
     ""},
    {"CycleWithinOneSideIsOpened", "R{} A*>C{} B*>A{} C*>B{}", "", "R{}", "", "R:U{} A:LON{B:LO{C:LO{}}}", "",
     ""},
    {"DuplicateGuidKeepsTheFirstAndReportsUnmerged", "R{a=First a=Second}", "", "R{a=First}", "",
     "R:U{a:U=First}", "", "", true},
    {"KindMismatchKeepsTheFolder", "R{k{c*}}", "", "R{k*}", "", "R:U{k:L{c:LO}}", "", ""},
    {"KindMismatchKeepsTheRemoteFolder", "R{k*}", "", "R{k{c*}}", "", "R:U{k:R{c:RO}}", "", ""},
    {"StructureGuidsAsItemsAddNothing", "R{} menu________{}", "", "R{}", "", "R:U{}", "", ""},
};

class MergeScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(MergeScenario, MergesAsExpected) {
    const Scenario& scenario = GetParam();
    // runMerge calls init(), feeds each parsed side through the public add calls, and frees the
    // result before returning.
    const MergeOutcome outcome = runMerge({parseTree(scenario.local), parseList(scenario.localDeletions)},
                                          {parseTree(scenario.remote), parseList(scenario.remoteDeletions)});
    // Only the menu's subtree is compared here; the root and menu nodes are checked in
    // RootHoldsOnlyTheMenu.
    EXPECT_EQ(outcome.treeText(), scenario.merged);
    EXPECT_EQ(joinList(outcome.localDeletions), scenario.deleteLocally);
    EXPECT_EQ(joinList(outcome.remoteDeletions), scenario.deleteRemotely);
    EXPECT_EQ(outcome.hasUnmergedNodes, scenario.unmerged);
}

// Each row's name becomes its test name, so names must stay unique and usable as test identifiers.
INSTANTIATE_TEST_SUITE_P(Rules, MergeScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& row) { return std::string(row.param.name); });

// Nodes come out in preorder, so index 0 must be the root and index 1 the menu.
TEST(MergeStructure, RootHoldsOnlyTheMenu) {
    // Both trees put their folder below the menu, so nothing but the menu may hang from the root.
    const MergeOutcome outcome = runMerge({parseTree("R{a}"), {}}, {parseTree("R{b}"), {}});
    ASSERT_GE(outcome.nodes.size(), 2u);
    EXPECT_EQ(outcome.nodes[0].guid, "root________");
    EXPECT_TRUE(outcome.nodes[0].isFolder);
    EXPECT_EQ(outcome.nodes[1].guid, "menu________");
    EXPECT_EQ(outcome.nodes[1].parentGuid, "root________");
    for (size_t i = 2; i < outcome.nodes.size(); ++i) {
        EXPECT_NE(outcome.nodes[i].parentGuid, "root________") << outcome.nodes[i].guid;
    }
}

// Calls the library directly to pass null texts and a null guid, which the notation cannot
// express.
TEST(MergeStructure, NullTextsStayAbsent) {
    init();
    // The merged folder must keep a null title, not an empty string.
    add_folder(DogearDestinationLocal, "F", DOGEAR_MENU_GUID, nullptr, 0, true);
    add_bookmark(DogearDestinationLocal, "b", "F", nullptr, nullptr, 0, true);
    // An item without a guid cannot be added; it must show only as has_unmerged_nodes.
    add_bookmark(DogearDestinationLocal, nullptr, "F", "no guid", "u", 0, true);
    dogear_merge_result result = merge();
    // The root's first child is the menu, and its first child is F, whose only merged child is b.
    const dogear_merged_node& folder = result.root.children[0].children[0];
    EXPECT_EQ(folder.title, nullptr);
    EXPECT_EQ(folder.children[0].title, nullptr);
    EXPECT_EQ(folder.children[0].url, nullptr);
    EXPECT_TRUE(result.has_unmerged_nodes) << "an item without a guid cannot be merged";
    free_merge_result(&result);
}

// Items and deletions added without a merge must not reach the next one: runMerge calls init()
// again, and neither the stale bookmark nor its deletion may appear.
TEST(MergeStructure, InitDiscardsAnUnfinishedMerge) {
    init();
    add_bookmark(DogearDestinationLocal, "stale", DOGEAR_MENU_GUID, "t", "u", 0, true);
    add_deletion(DogearDestinationRemote, "stale-deletion");
    const MergeOutcome outcome = runMerge({parseTree("R{}"), {}}, {parseTree("R{}"), {}});
    EXPECT_EQ(outcome.treeText(), "R:U{}");
    EXPECT_TRUE(outcome.localDeletions.empty());
}

// A chain of 200000 nested remote folders, each changed since the last sync; the merge must handle
// that depth without recursing once per level.
TEST(MergeStructure, DeepTreesMergeWithoutRecursion) {
    constexpr int kDepth = 200'000;
    SideState remote;
    std::string parent = DOGEAR_MENU_GUID;
    for (int i = 0; i < kDepth; ++i) {
        const std::string guid = "d" + std::to_string(i);
        remote.items.push_back(TestItem{guid, parent, true, guid, std::nullopt, 0, true});
        parent = guid;
    }
    SideState local;
    // The local side holds no items, only the deletion of d1.
    local.deletions = {"d1"};
    const MergeOutcome outcome = runMerge(local, remote);
    // d1 goes. Every folder below it changed since the last sync, so each survives, and d2 moves
    // up to d0, the nearest folder left.
    EXPECT_EQ(outcome.remoteDeletions, std::vector<std::string>{"d1"});
    // d0 and the 199998 folders below d1 make 199999 items; with the root and menu that is kDepth
    // + 1 nodes.
    EXPECT_EQ(outcome.nodes.size(), static_cast<size_t>(kDepth + 1));
    // d2 lost its parent d1, so it moves up to d0.
    EXPECT_EQ(outcome.find("d2")->parentGuid, "d0");
}

}  // namespace
}  // namespace kurno::dogear::testing
