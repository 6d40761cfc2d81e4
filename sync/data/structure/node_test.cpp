/*
 * Checks Node with string items and keys, and MutableTree, through their text, hash, equality,
 * replacement of a repeated key and copying. A leaf holds only an item. withChildren adds one leaf
 * per listed string, using that string as both key and item. The tests reach into children with
 * find to build deeper levels.
 */
#include "sync/data/structure/node.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sync/data/structure/mutable_tree.h"

namespace com::kurno::sync::data::structure {
namespace {

using TextNode = Node<std::string, std::string>;
using TextTree = MutableTree<std::string, std::string>;

TextNode leaf(const std::string& item) {
    return TextNode(item);
}

TextNode withChildren(std::optional<std::string> item, std::initializer_list<std::string> children) {
    TextNode node(std::move(item));
    for (const auto& child : children)
        node.children().put(child, leaf(child));
    return node;
}

TEST(GenericNode, TextShowsItemAndChildrenInMapOrder) {
    EXPECT_EQ(leaf("a").toString(), "Node(item=a, children={})");
    // An absent item prints as null, while the empty item on the next line prints nothing after
    // the equals sign, so the two stay distinct in text.
    EXPECT_EQ(TextNode().toString(), "Node(item=null, children={})");
    EXPECT_EQ(leaf("").toString(), "Node(item=, children={})");
    TextNode node = withChildren("a", {"c", "b"});
    node.children().find("c")->children().put("d", leaf("d"));
    // c prints before b, so children keep their insertion order rather than a sorted one.
    EXPECT_EQ(node.toString(),
              "Node(item=a, children={c=Node(item=c, children={d=Node(item=d, children={})}), "
              "b=Node(item=b, children={})})");
    TextTree tree;
    EXPECT_EQ(tree.toString(), "MutableMapTree(\n\tchildren={}\n)");
    tree.children().put("a", leaf("a"));
    EXPECT_EQ(tree.toString(), "MutableMapTree(\n\tchildren={a=Node(item=a, children={})}\n)");
}

// "a" hashes to 97, "b" to 98: a node is item * 31 + children, children the sum of key ^ node.
TEST(GenericNode, HashFollowsItemAndChildren) {
    EXPECT_EQ(leaf("a").hashCode(), 3007);
    EXPECT_EQ(TextNode().hashCode(), 0);
    // Leaf b is 98 * 31 = 3038 under key 98, so the parent adds 98 ^ 3038 to its own 3007.
    EXPECT_EQ(withChildren("a", {"b"}).hashCode(), 3007 + (98 ^ 3038));
    TextTree tree;
    tree.children().put("x", leaf("x"));
    tree.children().put("y", leaf("y"));
    // A tree has no item term, so its hash is only the sum over its children.
    EXPECT_EQ(tree.hashCode(), ('x' ^ ('x' * 31)) + ('y' ^ ('y' * 31)));
}

TEST(GenericNode, EqualityIgnoresChildOrderButNotContent) {
    EXPECT_EQ(withChildren("a", {"x", "y"}), withChildren("a", {"y", "x"}));
    // The children part is a sum, so insertion order cannot change the hash.
    EXPECT_EQ(withChildren("a", {"x", "y"}).hashCode(), withChildren("a", {"y", "x"}).hashCode());
    EXPECT_EQ(TextNode(), TextNode());
    EXPECT_FALSE(withChildren("a", {"x"}) == withChildren("b", {"x"}));
    EXPECT_FALSE(withChildren("a", {"x"}) == withChildren("a", {"x", "y"}));
    TextNode deeper = withChildren("a", {"x"});
    deeper.children().find("x")->children().put("z", leaf("z"));
    EXPECT_FALSE(deeper == withChildren("a", {"x"}));
    EXPECT_FALSE(TextNode() == leaf(""));
}

TEST(GenericNode, PuttingAKeyAgainReplacesTheNodeInPlace) {
    TextNode node = withChildren("a", {"x", "y"});
    // put returns false when the key already exists, and the new node takes the old slot, so x
    // still prints before y.
    EXPECT_FALSE(node.children().put("x", leaf("other")));
    EXPECT_EQ(node.toString(),
              "Node(item=a, children={x=Node(item=other, children={}), y=Node(item=y, children={})})");
}

TEST(GenericNode, CopiesAreDeep) {
    TextTree tree;
    tree.children().put("a", withChildren("a", {"b"}));
    // Copying the tree copies every nested node, so the edit made through copy leaves tree
    // unchanged and the two compare unequal.
    TextTree copy = tree;
    copy.children().find("a")->children().find("b")->item() = "changed";
    EXPECT_EQ(tree.children().find("a")->children().find("b")->item(), "b");
    EXPECT_FALSE(copy == tree);
}

}  // namespace
}  // namespace com::kurno::sync::data::structure
