#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sync/data/structure/mutable_tree.h"

namespace com::kurno::sync::data::structure {

// The tree of the items reachable from rootId through their parent ids. Each level keeps the
// order of the collection; items that share an id at one level make one node, at the place of
// the first, holding the last. Items whose parent is missing, and cycles the root cannot reach,
// are left out.
//
// Built in one pass over the collection (children indexed by parent id) and one walk without
// recursion, so that a deep or large tree neither overflows the stack nor takes quadratic time.
// An id reached twice below the root (an item that would be its own ancestor, or one id under
// two parents) breaks the tree: that throws std::invalid_argument instead of growing forever.
template <class Collection, class IdOf, class ParentIdOf, class K>
auto generateTree(const Collection& items, const IdOf& idOf, const ParentIdOf& parentIdOf,
                  const std::optional<K>& rootId) {
    using T = std::decay_t<decltype(*std::begin(items))>;
    using Tree = MutableTree<T, K>;
    using Children = typename Tree::Children;

    std::vector<const T*> all;
    std::unordered_map<K, std::vector<size_t>> byParent;
    std::vector<size_t> withoutParent;
    for (const auto& item : items) {
        const std::optional<K> parent = parentIdOf(item);
        (parent ? byParent[*parent] : withoutParent).push_back(all.size());
        all.push_back(&item);
    }
    const auto childrenOf = [&](const std::optional<K>& parent) -> const std::vector<size_t>* {
        if (!parent) {
            return &withoutParent;
        }
        const auto found = byParent.find(*parent);
        return found == byParent.end() ? nullptr : &found->second;
    };

    Tree tree;
    std::unordered_set<K> expanded;
    if (rootId) {
        expanded.insert(*rootId);
    }
    std::vector<std::pair<Children*, const std::vector<size_t>*>> pending;
    if (const auto* top = childrenOf(rootId)) {
        pending.emplace_back(&tree.children(), top);
    }
    while (!pending.empty()) {
        const auto [level, members] = pending.back();
        pending.pop_back();
        for (size_t index : *members) {
            level->put(idOf(*all[index]), Node<T, K>(*all[index]));
        }
        for (const auto& entry : level->entries()) {
            if (!expanded.insert(entry.key).second) {
                throw std::invalid_argument("The items' ids do not form a tree: an id is reached twice");
            }
            if (const auto* below = childrenOf(entry.key)) {
                pending.emplace_back(&entry.node->children(), below);
            }
        }
    }
    return tree;
}

}  // namespace com::kurno::sync::data::structure
