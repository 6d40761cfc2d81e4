#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace com::kurno::sync::util {

// A hash map that iterates in insertion order; putting an existing key again keeps its place.
// Results, grouped lists and first-wins tie-breaks depend on that order, so no
// std::unordered_map order may leak into them: use this instead.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using Entry = std::pair<const K, V>;
    using iterator = typename std::list<Entry>::iterator;
    using const_iterator = typename std::list<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(const OrderedMap& other) { *this = other; }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            clear();
            for (const auto& [key, value] : other) {
                put(key, value);
            }
        }
        return *this;
    }

    // Inserts or overwrites; answers true when the key was new.
    bool put(const K& key, V value) {
        if (auto found = index_.find(key); found != index_.end()) {
            found->second->second = std::move(value);
            return false;
        }
        entries_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(entries_.end()));
        return true;
    }

    // The value under the key, inserted default-constructed when missing.
    V& operator[](const K& key) {
        if (auto found = index_.find(key); found != index_.end()) {
            return found->second->second;
        }
        entries_.emplace_back(key, V{});
        auto last = std::prev(entries_.end());
        index_.emplace(key, last);
        return last->second;
    }

    V* find(const K& key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    const V* find(const K& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }

    bool erase(const K& key) {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return false;
        }
        entries_.erase(found->second);
        index_.erase(found);
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::list<Entry> entries_;
    std::unordered_map<K, iterator, Hash> index_;
};

// A hash set that iterates in insertion order; adding an existing element keeps its place.
template <class K, class Hash = std::hash<K>>
class OrderedSet {
public:
    bool add(const K& key) { return map_.put(key, Unit{}); }
    bool contains(const K& key) const { return map_.contains(key); }
    bool erase(const K& key) { return map_.erase(key); }
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    void clear() { map_.clear(); }

    // A standard forward iterator, so that algorithms and containers can take a set's range.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = K;
        using difference_type = std::ptrdiff_t;
        using pointer = const K*;
        using reference = const K&;

        const_iterator() = default;
        explicit const_iterator(typename OrderedMap<K, char, Hash>::const_iterator it) : it_(it) {}
        const K& operator*() const { return it_->first; }
        const K* operator->() const { return &it_->first; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++it_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return it_ == other.it_; }

    private:
        typename OrderedMap<K, char, Hash>::const_iterator it_;
    };
    const_iterator begin() const { return const_iterator(map_.begin()); }
    const_iterator end() const { return const_iterator(map_.end()); }

private:
    using Unit = char;
    OrderedMap<K, Unit, Hash> map_;
};

}  // namespace com::kurno::sync::util
