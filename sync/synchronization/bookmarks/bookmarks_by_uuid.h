#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sync/data/entity/bookmark.h"

namespace com::kurno::sync::synchronization::impl {

// Bookmarks by their uuid, in the order they were put; putting a uuid again keeps its place. A run
// holds a whole tree of them per side: each costs its bookmark and a few bytes of index (no node,
// no copy of its uuid), and one taken out is freed once no other map shares it. Two sides mostly
// hold equal bookmarks: one side may share the other's instead of holding a copy.
class BookmarksByUuid {
public:
    using Bookmark = sync::data::entity::Bookmark;

    // Each bookmark with its uuid, in order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const std::string&, const Bookmark&>;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        value_type operator*() const { return {(*at_)->uuid(), **at_}; }
        const_iterator& operator++() {
            ++at_;
            skipTakenOut();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        friend class BookmarksByUuid;
        using Entry = std::vector<std::shared_ptr<const Bookmark>>::const_iterator;
        const_iterator(Entry at, Entry end) : at_(at), end_(end) { skipTakenOut(); }
        void skipTakenOut() {
            while (at_ != end_ && !*at_)
                ++at_;
        }
        Entry at_;
        Entry end_;
    };

    // uuid must be the bookmark's own (std::invalid_argument otherwise). Answers whether it was
    // new.
    bool put(const std::string& uuid, Bookmark bookmark);
    // The same for a bookmark held with other maps.
    bool put(std::shared_ptr<const Bookmark> bookmark);
    // The bookmark under its uuid when it equals the given one, to be shared; none otherwise.
    std::shared_ptr<const Bookmark> sharedEqualTo(const Bookmark& bookmark) const;
    const Bookmark* find(std::string_view uuid) const;
    bool contains(std::string_view uuid) const { return find(uuid) != nullptr; }
    // Takes the bookmark out, freeing it; answers whether there was one.
    bool erase(std::string_view uuid);
    // Room for that many bookmarks without growing.
    void reserve(size_t count);
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const_iterator begin() const { return {entries_.begin(), entries_.end()}; }
    const_iterator end() const { return {entries_.end(), entries_.end()}; }

private:
    static constexpr uint32_t kFree = UINT32_MAX;
    static constexpr uint32_t kTakenOut = UINT32_MAX - 1;

    // The index slot that holds uuid, or none.
    std::optional<size_t> slotOf(std::string_view uuid) const;
    // The slot where uuid, known to be absent, goes.
    size_t freeSlotFor(std::string_view uuid) const;
    // Keeps the index at most half full (counting the slots of bookmarks taken out).
    void makeRoomForOneMore();
    void rebuildIndex(size_t slots);

    // In the order put; a bookmark taken out leaves an empty entry.
    std::vector<std::shared_ptr<const Bookmark>> entries_;
    // Open addressing over entries_ (a power of two slots): an entry's place, kFree or kTakenOut.
    std::vector<uint32_t> index_;
    size_t size_ = 0;
    size_t usedSlots_ = 0;
};

}  // namespace com::kurno::sync::synchronization::impl
