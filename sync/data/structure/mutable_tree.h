/*
 * Holds the top level of a tree as a children map. It gets value behaviour by handing every
 * whole-tree walk (deep copy, destruction, equality, hash, text and listing) to Node's static
 * helpers, which run on explicit stacks. generateTree fills the tree through the non-const
 * children().
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sync/data/structure/node.h"

namespace com::kurno::sync::data::structure {

// The top level of a generic tree. A value: trees with equal top levels are equal.
template <class T, class K>
class MutableTree {
public:
    using Children = ChildMap<T, K>;

    MutableTree() = default;
    explicit MutableTree(Children children) : children_(std::move(children)) {}
    MutableTree(const MutableTree& other) { Node<T, K>::copyChildren(other.children_, children_); }
    MutableTree(MutableTree&&) noexcept = default;
    // Copy first, then move-assign, so a copy that throws leaves this tree unchanged.
    MutableTree& operator=(const MutableTree& other) {
        if (this != &other) {
            MutableTree copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    MutableTree& operator=(MutableTree&& other) noexcept {
        if (this != &other) {
            // Releases the old children through the iterative teardown before taking over the
            // other tree's map.
            Node<T, K>::destroyChildren(children_);
            children_ = std::move(other.children_);
        }
        return *this;
    }
    ~MutableTree() { Node<T, K>::destroyChildren(children_); }

    const Children& children() const { return children_; }
    Children& children() { return children_; }

    // Equal when the same keys map to equal nodes at every level, in any order.
    friend bool operator==(const MutableTree& left, const MutableTree& right) {
        return Node<T, K>::sameChildren(left.children_, right.children_);
    }
    int32_t hashCode() const { return Node<T, K>::childrenHash(children_); }
    std::string toString() const {
        // An empty tree prints as MutableMapTree( then a newline, a tab, children={}, a newline
        // and ).
        std::string out = "MutableMapTree(\n\tchildren=";
        Node<T, K>::appendChildrenText(out, children_);
        out += "\n)";
        return out;
    }

    // Every item of the tree, parents before their children (see Node::getAllChildren).
    template <class SortKeyOf>
    std::vector<std::optional<T>> getAllChildren(const SortKeyOf& sortKeyOf) const {
        return Node<T, K>::allItems(children_, sortKeyOf);
    }

private:
    Children children_;
};

}  // namespace com::kurno::sync::data::structure
