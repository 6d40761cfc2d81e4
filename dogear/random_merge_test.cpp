// Seeded random pairs of edited trees, checked against the guarantees callers rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "dogear/testing/merge_driver.h"
#include "dogear/testing/random_trees.h"

namespace kurno::dogear::testing {
namespace {

constexpr unsigned kPushStates = 0xBB;      // states after which the merged node goes to the server
constexpr unsigned kReplaceStates = 0x2EE;  // states after which the merged node goes to the local tree

bool inMask(unsigned mask, dogear_merge_state state) {
    return ((mask >> state) & 1u) != 0;
}

std::map<std::string, const TestItem*> byGuid(const SideState& side) {
    std::map<std::string, const TestItem*> items;
    for (const auto& item : side.items)
        items.emplace(item.guid, &item);
    return items;
}

bool sameContent(const TestItem& item, const MergedEntry& node) {
    return item.title == node.title && item.url == node.url && item.isFolder == node.isFolder &&
           item.parentGuid == node.parentGuid;
}

class RandomMerge : public ::testing::TestWithParam<uint32_t> {
protected:
    RandomScenario scenario = makeRandomScenario(
        GetParam(), {.baseItems = 150, .changeRate = 0.15, .listDescendantDeletions = GetParam() % 2 == 0});
    MergeOutcome outcome = runMerge(scenario.local, scenario.remote);
};

// 1. Only the structure folders and given guids; 2. every given guid exactly once.
TEST_P(RandomMerge, EveryGuidEndsUpExactlyOnce) {
    std::set<std::string> given;
    for (const SideState* side : {&scenario.local, &scenario.remote}) {
        for (const auto& item : side->items)
            given.insert(item.guid);
        for (const auto& guid : side->deletions)
            given.insert(guid);
    }
    std::map<std::string, int> seen;
    ASSERT_EQ(outcome.nodes.at(0).guid, "root________");
    ASSERT_EQ(outcome.nodes.at(1).guid, "menu________");
    for (size_t i = 2; i < outcome.nodes.size(); ++i) {
        EXPECT_NE(outcome.nodes[i].parentGuid, "root________");
        ++seen[outcome.nodes[i].guid];
        if (outcome.nodes[i].oldLocalGuid) ++seen[*outcome.nodes[i].oldLocalGuid];
    }
    for (const auto& guid : outcome.localDeletions)
        ++seen[guid];
    for (const auto& guid : outcome.remoteDeletions)
        ++seen[guid];
    for (const auto& [guid, count] : seen) {
        EXPECT_EQ(count, 1) << guid;
        EXPECT_TRUE(given.count(guid)) << "invented " << guid;
    }
    EXPECT_EQ(seen.size(), given.size());
    EXPECT_FALSE(outcome.hasUnmergedNodes);
}

// 3. What a side deleted stays deleted unless the other side changed it since the last sync.
TEST_P(RandomMerge, DeletionsWinOverUnchangedItems) {
    const auto local = byGuid(scenario.local);
    const auto remote = byGuid(scenario.remote);
    for (const auto& [side, otherItems] :
         {std::pair{&scenario.local, &remote}, std::pair{&scenario.remote, &local}}) {
        for (const auto& guid : side->deletions) {
            const auto other = otherItems->find(guid);
            if (other == otherItems->end() || other->second->parentGuid == "menu________") continue;
            const MergedEntry* node = outcome.find(guid);
            if (!other->second->needsMerge) {
                EXPECT_EQ(node, nullptr) << guid << " was deleted and not changed on the other side";
            }
            if (node != nullptr) {
                EXPECT_TRUE(other->second->needsMerge && !other->second->isFolder) << guid;
            }
        }
    }
}

// 4. Values come from the winning side, and the state lets every side that differs take the node.
TEST_P(RandomMerge, StatesReachEverySideThatDiffers) {
    const auto local = byGuid(scenario.local);
    const auto remote = byGuid(scenario.remote);
    for (size_t i = 2; i < outcome.nodes.size(); ++i) {
        const MergedEntry& node = outcome.nodes[i];
        const auto localItem = local.find(node.oldLocalGuid.value_or(node.guid));
        const auto remoteItem = remote.find(node.guid);
        // A new guid alone reaches the local tree through the old local guid, whatever the state.
        const bool localDiffers = localItem == local.end() || !sameContent(*localItem->second, node);
        const bool remoteDiffers = remoteItem == remote.end() || !sameContent(*remoteItem->second, node);
        if (localDiffers) {
            EXPECT_TRUE(inMask(kReplaceStates, node.state)) << node.guid << " " << stateCode(node.state);
        }
        if (remoteDiffers) {
            EXPECT_TRUE(inMask(kPushStates, node.state)) << node.guid << " " << stateCode(node.state);
        }
        const bool localWins =
            node.state == DogearStateLocal || node.state == DogearStateLocalWithNewLocalStructure ||
            node.state == DogearStateLocalOnly || node.state == DogearStateLocalOnlyWithNewLocalStructure;
        const auto& winner = localWins ? localItem : remoteItem;
        ASSERT_NE(winner, localWins ? local.end() : remote.end()) << node.guid;
        EXPECT_EQ(node.title, winner->second->title) << node.guid;
        EXPECT_EQ(node.url, winner->second->url) << node.guid;
    }
}

// 5. The same calls give the same result.
TEST_P(RandomMerge, IsDeterministic) {
    EXPECT_EQ(runMerge(scenario.local, scenario.remote), outcome);
}

// Both sides take the result; merging them again changes nothing.
TEST_P(RandomMerge, Converges) {
    SideState applied;
    for (size_t i = 2; i < outcome.nodes.size(); ++i) {
        const MergedEntry& node = outcome.nodes[i];
        applied.items.push_back(
            TestItem{node.guid, node.parentGuid, node.isFolder, node.title, node.url, 100, false});
    }
    const MergeOutcome again = runMerge(applied, applied);
    EXPECT_TRUE(again.localDeletions.empty());
    EXPECT_TRUE(again.remoteDeletions.empty());
    ASSERT_EQ(again.nodes.size(), outcome.nodes.size());
    for (size_t i = 2; i < again.nodes.size(); ++i) {
        EXPECT_EQ(again.nodes[i].state, DogearStateUnchanged) << again.nodes[i].guid;
        EXPECT_FALSE(again.nodes[i].oldLocalGuid);
        const MergedEntry* before = outcome.find(again.nodes[i].guid);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(again.nodes[i].parentGuid, before->parentGuid);
        EXPECT_EQ(again.nodes[i].title, before->title);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMerge, ::testing::Range(1u, 41u),
                         [](const auto& seed) { return "Seed" + std::to_string(seed.param); });

}  // namespace
}  // namespace kurno::dogear::testing
