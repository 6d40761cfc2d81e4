/*
 * Tests generateTree on bookmark folders, with uuid as the id and parentFolderUuid as the parent.
 * It checks the shape and listing order of the tree, what gets dropped, how same-id siblings
 * merge, the refusal of ids reached twice, independence from input order, and a 20,000-level chain
 * handled without recursion. Most checks go through getAllChildren: byUuid sorts siblings by uuid,
 * and noKey keeps map order.
 */
#include "sync/data/structure/generate_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sync/data/entity/bookmark.h"

namespace com::kurno::sync::data::structure {
namespace {

using entity::Bookmark;

// Only the uuid and the parent vary between folders; the other constructor arguments are the same
// for every folder.
Bookmark folder(const std::string& uuid, std::optional<std::string> parent) {
    return Bookmark(uuid, "Title " + uuid, "", std::nullopt, 1, 2, true, std::move(parent), 0);
}

// Without a root id, the top level holds every folder whose parent is absent.
MutableTree<Bookmark, std::string> treeOf(const std::vector<Bookmark>& folders,
                                          std::optional<std::string> root = std::nullopt) {
    return generateTree(
        folders, [](const Bookmark& each) { return each.uuid(); },
        [](const Bookmark& each) { return each.parentFolderUuid(); }, root);
}

// Sibling sort key: the uuid, or an absent key for an absent item, which then sorts first.
std::optional<std::string> byUuid(const std::optional<Bookmark>& item) {
    return item ? std::optional<std::string>(item->uuid()) : std::nullopt;
}

// Gives every item the same absent key, so the stable sort leaves siblings in map order.
std::optional<std::string> noKey(const std::optional<Bookmark>&) {
    return std::nullopt;
}

// Uuids separated by single spaces, with null for an absent item; an empty list gives an empty
// string.
std::string listOf(const std::vector<std::optional<Bookmark>>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "" : " ";
        out += items[i] ? items[i]->uuid() : "null";
    }
    return out;
}

// The tree A -> {C, B}, C -> {D}, given children first.
const std::vector<Bookmark> kExample{folder("D", "C"), folder("C", "A"), folder("B", "A"),
                                     folder("A", std::nullopt)};

TEST(GenerateTree, ListsParentsFirstWithSiblingsInKeyOrder) {
    const auto tree = treeOf(kExample);
    ASSERT_EQ(tree.children().size(), 1u);
    const auto& a = *tree.children().find("A");
    EXPECT_EQ(a.item()->uuid(), "A");
    // Map order is the collection's order: C before B.
    EXPECT_EQ(a.children().entries().at(0).key, "C");
    // Sorted by uuid, B comes before C, and each node's subtree follows it directly, so D comes
    // right after its parent C.
    EXPECT_EQ(listOf(a.getAllChildren(byUuid)), "B C D");
    EXPECT_EQ(listOf(tree.getAllChildren(byUuid)), "A B C D");
    // Without keys the siblings keep map order, which is the collection's order.
    EXPECT_EQ(listOf(tree.getAllChildren(noKey)), "A C D B");
}

TEST(GenerateTree, EmptyCollectionGivesAnEmptyTree) {
    const auto tree = treeOf({});
    EXPECT_TRUE(tree.children().empty());
    EXPECT_TRUE(tree.getAllChildren(byUuid).empty());
    // The empty children map prints as {} inside the tree's own wrapper text.
    EXPECT_EQ(tree.toString(), "MutableMapTree(\n\tchildren={}\n)");
}

// One dropping case: a label for failure messages, the input folders, and the expected listing.
struct Dropped {
    const char* name;
    std::vector<Bookmark> folders;
    const char* listed;
};

TEST(GenerateTree, KeepsOnlyWhatTheRootReaches) {
    // In the empty-id case, the listing is the empty uuid, then a space, then K, hence the leading
    // space.
    const Dropped cases[] = {
        {"empty parent text is not an absent parent", {folder("A", std::nullopt), folder("E", "")}, "A"},
        {"cycle the root cannot reach", {folder("A", std::nullopt), folder("X", "Y"), folder("Y", "X")}, "A"},
        {"empty id is an id like any other", {folder("", std::nullopt), folder("K", "")}, " K"},
        {"orphan and its children",
         {folder("O", "missing"), folder("P", "O"), folder("A", std::nullopt)},
         "A"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(listOf(treeOf(each.folders).getAllChildren(byUuid)), each.listed) << each.name;
    }
}

TEST(GenerateTree, APresentRootIdTakesItsChildren) {
    // With root C, the top level is C's children; C itself does not appear in the tree.
    const auto tree = treeOf(kExample, "C");
    EXPECT_EQ(listOf(tree.getAllChildren(byUuid)), "D");
}

TEST(GenerateTree, SameIdAtOneLevelKeepsTheFirstPlaceAndTheLastItem) {
    Bookmark later("A", "Later", "", std::nullopt, 1, 2, true, std::nullopt, 0);
    // The second A replaces the first A's node but keeps its place ahead of B, and C, a child of
    // A, hangs under it; map order therefore lists A, C, B.
    const auto tree = treeOf({folder("A", std::nullopt), folder("B", std::nullopt), later, folder("C", "A")});
    ASSERT_EQ(tree.children().size(), 2u);
    EXPECT_EQ(tree.children().entries()[0].key, "A");
    EXPECT_EQ(tree.children().entries()[0].node->item()->title(), "Later");
    EXPECT_EQ(listOf(tree.getAllChildren(noKey)), "A C B");
}

TEST(GenerateTree, AnIdReachedTwiceIsRefused) {
    // X is its own ancestor through a second item of the same id; R is the root id itself.
    EXPECT_THROW(treeOf({folder("X", std::nullopt), folder("Y", "X"), folder("X", "Y")}),
                 std::invalid_argument);
    // R is marked as expanded before the walk starts, so meeting R again as A's child throws.
    EXPECT_THROW(treeOf({folder("A", "R"), folder("R", "A")}, "R"), std::invalid_argument);
}

// Map order follows input order, so equal trees across all orders show that equality and hashing
// ignore sibling order.
TEST(GenerateTree, EveryInputOrderListsTheSame) {
    std::vector<Bookmark> folders{folder("A", std::nullopt), folder("B", "A"),          folder("C", "A"),
                                  folder("D", "C"),          folder("E", std::nullopt), folder("F", "E")};
    // Starting from the sorted order, next_permutation visits all 720 orders of the six folders.
    std::vector<size_t> order{0, 1, 2, 3, 4, 5};
    const auto expected = treeOf(folders);
    EXPECT_EQ(listOf(expected.getAllChildren(byUuid)), "A B C D E F");
    do {
        std::vector<Bookmark> shuffled;
        for (size_t index : order)
            shuffled.push_back(folders[index]);
        const auto tree = treeOf(shuffled);
        ASSERT_EQ(listOf(tree.getAllChildren(byUuid)), "A B C D E F");
        ASSERT_EQ(tree, expected);
        ASSERT_EQ(tree.hashCode(), expected.hashCode());
    } while (std::next_permutation(order.begin(), order.end()));
}

// Built, listed, copied, compared, hashed, printed and destroyed without recursion.
TEST(GenerateTree, DeepChainNeedsNoStack) {
    // Each folder is the only child of the one before it, which gives 20,000 levels.
    constexpr int kDepth = 20'000;
    std::vector<Bookmark> chain;
    // Built deepest first, so every child comes before its parent in the collection.
    for (int i = kDepth - 1; i >= 0; --i) {
        chain.push_back(
            folder("f" + std::to_string(i),
                   i == 0 ? std::nullopt : std::optional<std::string>("f" + std::to_string(i - 1))));
    }
    const auto tree = treeOf(chain);
    const auto items = tree.getAllChildren(byUuid);
    ASSERT_EQ(items.size(), static_cast<size_t>(kDepth));
    EXPECT_EQ(items.front()->uuid(), "f0");
    EXPECT_EQ(items.back()->uuid(), "f19999");
    // The copy runs through copyChildren and is then compared and hashed over the full depth.
    const auto copy = tree;
    EXPECT_EQ(copy, tree);
    EXPECT_EQ(copy.hashCode(), tree.hashCode());
    const std::string text = tree.toString();
    // Each level contributes two opening parentheses, one of them from Node(, and MutableMapTree(
    // adds one more; the count shows the text reached every level.
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), 2 * kDepth + 1);
}

}  // namespace
}  // namespace com::kurno::sync::data::structure
