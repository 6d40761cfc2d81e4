/*
 * Defines the tree node that MutableTree and generateTree build on: an optional item plus a
 * ChildMap that owns its child nodes through unique_ptr. Each walk over children is a static
 * helper that drives an explicit stack of levels or frames, so depth costs heap memory rather than
 * call stack, and MutableTree calls the same helpers for its top level. Copying and equality push
 * pairs of matching maps, destruction drains maps into a flat vector of owned nodes, and hashing
 * keeps a running sum for each level.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sync/data/model/hash.h"
#include "sync/data/structure/child_map.h"
#include "sync/data/structure/value_traits.h"

namespace com::kurno::sync::data::structure {

// One node of a generic tree: an item (absent allowed) and the nodes below it. A value: equal
// items and equal children make equal nodes. Trees come from outside and may be deep, so every
// walk here (copy, destruction, equality, hash, text, listing) runs without recursion.
template <class T, class K>
class Node {
public:
    using Children = ChildMap<T, K>;

    Node() = default;
    explicit Node(std::optional<T> item) : item_(std::move(item)) {}
    Node(std::optional<T> item, Children children) : item_(std::move(item)), children_(std::move(children)) {}
    // The item is copied directly; the subtree goes through copyChildren rather than recursive
    // copy construction.
    Node(const Node& other) : item_(other.item_) { copyChildren(other.children_, children_); }
    Node(Node&&) noexcept = default;
    Node& operator=(const Node& other) {
        if (this != &other) {
            // Copy first, then move-assign, so a copy that throws leaves this node unchanged.
            Node copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Node& operator=(Node&& other) noexcept {
        if (this != &other) {
            // Moves the old children aside and tears them down iteratively before taking the other
            // node's item and children.
            Children old = std::move(children_);
            destroyChildren(old);
            item_ = std::move(other.item_);
            children_ = std::move(other.children_);
        }
        return *this;
    }
    // The iterative teardown runs before the members are destroyed, so the map's own destruction
    // finds it empty.
    ~Node() { destroyChildren(children_); }

    const std::optional<T>& item() const { return item_; }
    std::optional<T>& item() { return item_; }
    const Children& children() const { return children_; }
    Children& children() { return children_; }

    friend bool operator==(const Node& left, const Node& right) {
        // Items are compared first; the children are walked only when the items match.
        return left.item_ == right.item_ && sameChildren(left.children_, right.children_);
    }
    // The item's hash (0 when absent) times 31 plus the children's hash, wrapping.
    int32_t hashCode() const { return util::combineHash(itemHash(item_), childrenHash(children_)); }
    // "Node(item=..., children={key=Node(...), ...})".
    std::string toString() const {
        std::string out;
        appendNodeText(out, *this);
        return out;
    }

    // Every item below this node, parents before their children, the siblings of each level in
    // a stable order of the keys the selector gives (an absent key first).
    template <class SortKeyOf>
    std::vector<std::optional<T>> getAllChildren(const SortKeyOf& sortKeyOf) const {
        return allItems(children_, sortKeyOf);
    }

    // Shared with MutableTree, whose top level is a children map of its own.
    static void copyChildren(const Children& from, Children& to);
    static void destroyChildren(Children& children);
    static bool sameChildren(const Children& left, const Children& right);
    static int32_t childrenHash(const Children& children);
    static void appendChildrenText(std::string& out, const Children& children);
    template <class SortKeyOf>
    static std::vector<std::optional<T>> allItems(const Children& top, const SortKeyOf& sortKeyOf);

private:
    // An absent item hashes to 0, a present one through hashOfValue.
    static int32_t itemHash(const std::optional<T>& item) { return item ? hashOfValue(*item) : 0; }
    static void appendItemText(std::string& out, const std::optional<T>& item) {
        if (item) {
            appendText(out, *item);
        } else {
            out += "null";
        }
    }
    static void appendNodeText(std::string& out, const Node& node);

    std::optional<T> item_;
    Children children_;
};

template <class T, class K>
void Node<T, K>::copyChildren(const Children& from, Children& to) {
    // Each pending pair is a source map and the target map that will receive its copies.
    std::vector<std::pair<const Children*, Children*>> pending{{&from, &to}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        for (const auto& entry : source->entries()) {
            // Node(item) copies only the item; its children are filled when this pair is popped
            // later.
            target->put(entry.key, Node(entry.node->item_));
            // find returns the node just put, and that node's address stays valid as the entries
            // vector grows, because the map owns it through unique_ptr.
            pending.emplace_back(&entry.node->children_, &target->find(entry.key)->children_);
        }
    }
}

template <class T, class K>
void Node<T, K>::destroyChildren(Children& children) {
    std::vector<std::unique_ptr<Node>> pending;
    // Moves every top child into the vector and leaves the map empty.
    children.drainInto(pending);
    while (!pending.empty()) {
        std::unique_ptr<Node> last = std::move(pending.back());
        pending.pop_back();
        // Each popped node gives up its children before it is freed, so its destructor finds an
        // empty map and does not descend.
        last->children_.drainInto(pending);
    }
}

// Same keys with equal nodes, whatever their order.
template <class T, class K>
bool Node<T, K>::sameChildren(const Children& left, const Children& right) {
    // Pairs of levels that must match; the first size mismatch, missing key or unequal item ends
    // the walk with false.
    std::vector<std::pair<const Children*, const Children*>> pending{{&left, &right}};
    while (!pending.empty()) {
        const auto [first, second] = pending.back();
        pending.pop_back();
        // Keys are unique within a map, so equal sizes plus every left key found on the right mean
        // the key sets are equal.
        if (first->size() != second->size()) {
            return false;
        }
        for (const auto& entry : first->entries()) {
            const Node* other = second->find(entry.key);
            if (other == nullptr || !(entry.node->item_ == other->item_)) {
                return false;
            }
            pending.emplace_back(&entry.node->children_, &other->children_);
        }
    }
    return true;
}

// The sum, wrapping, of each key's hash XOR its node's hash; nodes are hashed after their
// children, from an explicit stack.
template <class T, class K>
int32_t Node<T, K>::childrenHash(const Children& children) {
    // A level being hashed: next is the entry whose subtree is in progress, and sum is the total
    // of the entries already finished.
    struct Frame {
        const Children* children;
        size_t next;
        uint32_t sum;
    };
    std::vector<Frame> stack{{&children, 0, 0}};
    uint32_t finished = 0;
    while (true) {
        Frame& top = stack.back();
        // Descends into the next entry's children first, because the node's hash needs its
        // children's hash.
        if (top.next < top.children->size()) {
            const Node& child = *top.children->entries()[top.next].node;
            stack.push_back(Frame{&child.children_, 0, 0});
            continue;
        }
        // A finished level's sum becomes the children hash of the entry that pushed it, or the
        // final result at the top.
        finished = top.sum;
        stack.pop_back();
        if (stack.empty()) {
            return static_cast<int32_t>(finished);
        }
        Frame& parent = stack.back();
        const auto& entry = parent.children->entries()[parent.next];
        // For a leaf with item hash h, the children hash is 0, so its node hash is h times 31,
        // wrapping.
        const int32_t nodeHash =
            util::combineHash(itemHash(entry.node->item_), static_cast<int32_t>(finished));
        // Unsigned addition wraps without overflow, and because addition ignores order, the hash
        // does not depend on sibling order, matching sameChildren.
        parent.sum += static_cast<uint32_t>(hashOfValue(entry.key) ^ nodeHash);
        ++parent.next;
    }
}

template <class T, class K>
void Node<T, K>::appendNodeText(std::string& out, const Node& node) {
    out += "Node(item=";
    appendItemText(out, node.item_);
    out += ", children=";
    appendChildrenText(out, node.children_);
    out += ")";
}

// "{key=Node(...), key=Node(...)}" in map order, "{}" when empty.
template <class T, class K>
void Node<T, K>::appendChildrenText(std::string& out, const Children& children) {
    // Each stack entry is a level and the index of its next entry. A node's text is opened when
    // the node is reached, and its children's braces are closed when that level runs out: with })
    // for nested levels and } alone for the outermost one.
    std::vector<std::pair<const Children*, size_t>> stack{{&children, 0}};
    out += "{";
    while (!stack.empty()) {
        auto& [level, next] = stack.back();
        if (next == level->size()) {
            stack.pop_back();
            out += stack.empty() ? "}" : "})";
            continue;
        }
        const auto& entry = level->entries()[next++];
        // next has already been advanced, so it exceeds 1 for every entry after the first.
        if (next > 1) {
            out += ", ";
        }
        appendText(out, entry.key);
        out += "=Node(item=";
        appendItemText(out, entry.node->item_);
        // The nested level writes its closing }) when it empties, so a leaf prints as
        // children={}).
        out += ", children={";
        stack.emplace_back(&entry.node->children_, 0);
    }
}

template <class T, class K>
template <class SortKeyOf>
std::vector<std::optional<T>> Node<T, K>::allItems(const Children& top, const SortKeyOf& sortKeyOf) {
    // A level's children in the order they are listed: a stable sort, absent keys first.
    const auto sortedLevel = [&](const Children& level) {
        std::vector<const Node*> nodes;
        nodes.reserve(level.size());
        for (const auto& entry : level.entries()) {
            nodes.push_back(entry.node.get());
        }
        using Key = decltype(sortKeyOf(std::declval<const std::optional<T>&>()));
        std::vector<std::pair<Key, const Node*>> keyed;
        keyed.reserve(nodes.size());
        for (const Node* each : nodes) {
            keyed.emplace_back(sortKeyOf(each->item_), each);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
            // An absent key sorts before a present one, and two absent keys count as equal, which
            // keeps the comparison a strict weak order.
            if (!left.first || !right.first) {
                return !left.first && right.first;
            }
            return *left.first < *right.first;
        });
        // Writes the sorted order back into the pointer vector, which is the result.
        for (size_t i = 0; i < keyed.size(); ++i) {
            nodes[i] = keyed[i].second;
        }
        return nodes;
    };
    std::vector<std::optional<T>> out;
    // Each entry is one level's sorted nodes and the index of the next one to list. A node is
    // emitted and then its children's level is pushed, so its whole subtree comes before its next
    // sibling; with A->{C, B}, C->{D} sorted by uuid, this lists A B C D.
    std::vector<std::pair<std::vector<const Node*>, size_t>> stack;
    stack.emplace_back(sortedLevel(top), 0);
    while (!stack.empty()) {
        // These references are used only before the push below, which may reallocate the stack.
        auto& [level, next] = stack.back();
        if (next == level.size()) {
            stack.pop_back();
            continue;
        }
        const Node* node = level[next++];
        out.push_back(node->item_);
        // Leaf nodes push no level, so the stack grows only with the depth of the tree.
        if (!node->children_.empty()) {
            stack.emplace_back(sortedLevel(node->children_), 0);
        }
    }
    return out;
}

}  // namespace com::kurno::sync::data::structure
