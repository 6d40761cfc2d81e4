#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace com::kurno::sync::data::structure {

template <class T, class K>
class Node;

// The children of a tree level: nodes keyed by their item's id, in insertion order. Putting an
// existing key again replaces the node and keeps its place.
template <class T, class K>
class ChildMap {
public:
    struct Entry {
        K key;
        std::unique_ptr<Node<T, K>> node;
    };

    ChildMap() = default;
    ChildMap(ChildMap&&) noexcept = default;
    ChildMap& operator=(ChildMap&&) noexcept = default;
    // Copies and destruction go through Node, which walks deep trees without recursion.
    ChildMap(const ChildMap&) = delete;
    ChildMap& operator=(const ChildMap&) = delete;

    // Answers true when the key was new.
    bool put(const K& key, Node<T, K> node) {
        auto owned = std::make_unique<Node<T, K>>(std::move(node));
        if (const auto found = index_.find(key); found != index_.end()) {
            entries_[found->second].node = std::move(owned);
            return false;
        }
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{key, std::move(owned)});
        return true;
    }
    Node<T, K>* find(const K& key) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : entries_[found->second].node.get();
    }
    const Node<T, K>* find(const K& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : entries_[found->second].node.get();
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entries in insertion order.
    const std::vector<Entry>& entries() const { return entries_; }

    // Hands every child node over and leaves the map empty (for walks without recursion).
    template <class Sink>
    void drainInto(Sink& sink) {
        for (auto& entry : entries_) {
            sink.push_back(std::move(entry.node));
        }
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;
};

}  // namespace com::kurno::sync::data::structure
